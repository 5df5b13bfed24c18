#include "cursor/ModuleResourceCheck.h"

#include <optional>
#include <unordered_set>
#include <vector>

#include "image/Bytes.h"

namespace {

constexpr uint64_t kDosHeaderBytes = 0x40;
constexpr uint64_t kNewHeaderOffsetAt = 0x3C;
constexpr uint64_t kFileHeaderBytes = 24;  // "PE\0\0" and the file header
constexpr uint64_t kSectionHeaderBytes = 40;
constexpr uint16_t kMagic32 = 0x10B;
constexpr uint16_t kMagic64 = 0x20B;
constexpr uint32_t kResourceDirectoryIndex = 2;
constexpr uint64_t kDirectoryBytes = 16;
constexpr uint64_t kDirectoryEntryBytes = 8;
constexpr uint64_t kDataEntryBytes = 16;
constexpr uint32_t kSubdirectoryFlag = 0x80000000u;
constexpr uint32_t kNamedFlag = 0x80000000u;
constexpr uint32_t kIconGroupType = 14;
constexpr uint64_t kIconGroupHeaderBytes = 6;
constexpr uint64_t kIconGroupEntryBytes = 14;

struct Section {
  uint64_t virtualAddress, rawOffset, rawSize;
};

class Module {
 public:
  explicit Module(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  bool Fits(uint64_t offset, uint64_t length) const {
    return offset <= bytes_.size() && length <= bytes_.size() - offset;
  }
  uint8_t U8(uint64_t offset) const { return bytes_[offset]; }
  uint16_t U16(uint64_t offset) const { return LoadU16(bytes_.data() + offset); }
  uint32_t U32(uint64_t offset) const { return LoadU32(bytes_.data() + offset); }

  // The file offset of `length` bytes at `rva`: the first section whose data holds the address
  // is the one a loader reads them from, so they must lie in its data and in the file.
  std::optional<uint64_t> FileOffsetOf(uint64_t rva, uint64_t length) const {
    for (const Section& s : sections_) {
      if (rva < s.virtualAddress || rva - s.virtualAddress >= s.rawSize) continue;
      const uint64_t into = rva - s.virtualAddress;
      const uint64_t offset = s.rawOffset + into;
      if (length > s.rawSize - into || !Fits(offset, length)) return std::nullopt;
      return offset;
    }
    return std::nullopt;
  }

  // Reads the headers and the section table; the resource directory's RVA, 0 for none.
  bool ReadHeaders(uint64_t newHeader, uint64_t& resourceRva) {
    resourceRva = 0;
    if (!Fits(newHeader, kFileHeaderBytes)) return false;
    const uint64_t sectionCount = U16(newHeader + 6);
    const uint64_t optionalBytes = U16(newHeader + 20);
    const uint64_t optional = newHeader + kFileHeaderBytes;
    if (!Fits(optional, optionalBytes) || optionalBytes < 2) return false;
    const uint16_t magic = U16(optional);
    if (magic != kMagic32 && magic != kMagic64) return false;
    const uint64_t countAt = magic == kMagic32 ? 92 : 108;
    const uint64_t directories = countAt + 4;
    if (optionalBytes >= countAt + 4 && U32(optional + countAt) > kResourceDirectoryIndex &&
        optionalBytes >= directories + 8 * (kResourceDirectoryIndex + 1)) {
      resourceRva = U32(optional + directories + 8 * kResourceDirectoryIndex);
    }
    const uint64_t table = optional + optionalBytes;
    if (!Fits(table, sectionCount * kSectionHeaderBytes)) return false;
    for (uint64_t i = 0; i < sectionCount; ++i) {
      const uint64_t at = table + i * kSectionHeaderBytes;
      sections_.push_back({U32(at + 12), U32(at + 20), U32(at + 16)});
    }
    return true;
  }

  // Walks the resource tree from the directory at `root` (a file offset): every directory,
  // entry, name and data entry inside the resource data, every data block inside the file,
  // every icon group holding the entries it claims. A directory is looked at once for each
  // level and for icon groups or not, so a tree whose entries point back at their own
  // directories ends (and is refused when that puts a directory where data belongs), and one
  // whose many entries share a directory costs no more than a few walks of its size.
  bool ResourceTreeIsSound(uint64_t root) {
    root_ = root;
    return DirectoryIsSound(0, 0, 0);
  }

 private:
  bool DirectoryIsSound(uint64_t relative, int level, uint32_t type) {
    const uint64_t key =
        relative | (uint64_t(type == kIconGroupType) << 32) | (uint64_t(level) << 33);
    if (!visited_.insert(key).second) return true;
    const uint64_t at = root_ + relative;
    if (!Fits(at, kDirectoryBytes)) return false;
    const uint64_t entries = uint64_t(U16(at + 12)) + U16(at + 14);
    if (!Fits(at + kDirectoryBytes, entries * kDirectoryEntryBytes)) return false;
    for (uint64_t i = 0; i < entries; ++i) {
      const uint64_t entry = at + kDirectoryBytes + i * kDirectoryEntryBytes;
      const uint32_t name = U32(entry);
      const uint32_t target = U32(entry + 4);
      if ((name & kNamedFlag) != 0) {
        const uint64_t string = root_ + (name & ~kNamedFlag);
        if (!Fits(string, 2) || !Fits(string + 2, uint64_t(U16(string)) * 2)) return false;
      }
      // Types, then names, then languages: only the third level holds data.
      const bool subdirectory = (target & kSubdirectoryFlag) != 0;
      if (subdirectory != (level < 2)) return false;
      const uint32_t entryType = level == 0 ? ((name & kNamedFlag) != 0 ? 0 : name) : type;
      if (subdirectory ? !DirectoryIsSound(target & ~kSubdirectoryFlag, level + 1, entryType)
                       : !DataIsSound(target, entryType)) {
        return false;
      }
    }
    return true;
  }

  bool DataIsSound(uint64_t relative, uint32_t type) {
    const uint64_t at = root_ + relative;
    if (!Fits(at, kDataEntryBytes)) return false;
    const uint64_t size = U32(at + 4);
    const std::optional<uint64_t> data = FileOffsetOf(U32(at), size);
    if (!data) return false;
    if (type != kIconGroupType) return true;
    return size >= kIconGroupHeaderBytes &&
           kIconGroupHeaderBytes + uint64_t(U16(*data + 4)) * kIconGroupEntryBytes <= size;
  }

  std::span<const uint8_t> bytes_;
  std::vector<Section> sections_;
  std::unordered_set<uint64_t> visited_;
  uint64_t root_ = 0;
};


// The resource table of a 16-bit module: an alignment shift, then type records (type, count,
// 4 reserved bytes, count name records of 12 bytes) up to a zero type. Every record, every
// resource's data and every name a record points to must lie in the file, and the table must
// end inside it; an icon group must hold the entries it claims.
constexpr uint64_t kNeHeaderBytes = 0x40;
constexpr uint64_t kNeResourceTableAt = 0x24;
constexpr uint64_t kNeTypeRecordBytes = 8;
constexpr uint64_t kNeNameRecordBytes = 12;
constexpr uint16_t kNeIntegerId = 0x8000;
constexpr uint16_t kNeLargestShift = 15;

bool NeStringFits(const Module& module, uint64_t at) {
  return module.Fits(at, 1) && module.Fits(at + 1, module.U8(at));
}

bool NeResourcesAreSound(const Module& module, uint64_t header) {
  if (!module.Fits(header, kNeHeaderBytes)) return false;
  const uint64_t table = header + module.U16(header + kNeResourceTableAt);
  if (!module.Fits(table, 2)) return false;
  const uint16_t shift = module.U16(table);
  if (shift > kNeLargestShift) return false;
  uint64_t at = table + 2;
  for (;;) {
    if (!module.Fits(at, 2)) return false;
    const uint16_t type = module.U16(at);
    if (type == 0) return true;
    if (!module.Fits(at, kNeTypeRecordBytes)) return false;
    if ((type & kNeIntegerId) == 0 && !NeStringFits(module, table + type)) return false;
    const uint64_t count = module.U16(at + 2);
    const uint64_t names = at + kNeTypeRecordBytes;
    if (!module.Fits(names, count * kNeNameRecordBytes)) return false;
    for (uint64_t i = 0; i < count; ++i) {
      const uint64_t record = names + i * kNeNameRecordBytes;
      const uint64_t offset = uint64_t(module.U16(record)) << shift;
      const uint64_t length = uint64_t(module.U16(record + 2)) << shift;
      const uint16_t id = module.U16(record + 6);
      if (!module.Fits(offset, length)) return false;
      if ((id & kNeIntegerId) == 0 && !NeStringFits(module, table + id)) return false;
      if (type == (kNeIntegerId | kIconGroupType) &&
          (length < kIconGroupHeaderBytes ||
           kIconGroupHeaderBytes + uint64_t(module.U16(offset + 4)) * kIconGroupEntryBytes > length)) {
        return false;
      }
    }
    at = names + count * kNeNameRecordBytes;
  }
}

}  // namespace

bool ModuleResourcesAreSound(std::span<const uint8_t> bytes) {
  Module module(bytes);
  if (!module.Fits(0, kDosHeaderBytes)) return false;
  const uint64_t newHeader = module.U32(kNewHeaderOffsetAt);
  // Headers that say "PE" or "NE" are read here; anything else is for the system to judge.
  if (module.Fits(newHeader, 2) && bytes[newHeader] == 'N' && bytes[newHeader + 1] == 'E') {
    return NeResourcesAreSound(module, newHeader);
  }
  if (!module.Fits(newHeader, 4) || bytes[newHeader] != 'P' || bytes[newHeader + 1] != 'E' ||
      bytes[newHeader + 2] != 0 || bytes[newHeader + 3] != 0) {
    return true;
  }
  uint64_t resourceRva = 0;
  if (!module.ReadHeaders(newHeader, resourceRva)) return false;
  if (resourceRva == 0) return true;
  const std::optional<uint64_t> root = module.FileOffsetOf(resourceRva, kDirectoryBytes);
  return root && module.ResourceTreeIsSound(*root);
}
