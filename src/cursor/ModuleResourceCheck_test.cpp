/*
 * Checks ModuleResourcesAreSound against module images assembled in memory, so no test needs a
 * file on disk. Two builders produce a valid 64-bit and a valid 16-bit module, and small helpers
 * overwrite a field or shorten the bytes to make variants. One test lists variants that must pass,
 * the other variants that must be refused. Builders and helpers return fresh vectors by value, so
 * no case can disturb another.
 */
#include "cursor/ModuleResourceCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "image/Bytes.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A 64-bit module of 1 KiB with one ".rsrc" section (file offset 0x200, address 0x1000)
// holding one icon group: type 14, name 1, language 0x409, group data of one entry.
namespace at {
constexpr size_t kNewHeader = 0x40;
// The optional header follows the 24 bytes of signature and file header: 0x40 + 24 = 0x58.
constexpr size_t kOptional = 0x58;
// In a 64-bit optional header the data directories start at byte 112, and the resource directory
// is the third of these 8-byte entries, hence 16 more.
constexpr size_t kResourceRva = kOptional + 112 + 16;
constexpr size_t kSection = kOptional + 240;
constexpr size_t kRoot = 0x200;
constexpr size_t kRootEntry = kRoot + 16;
// A directory with one entry takes 16 + 8 = 0x18 bytes, so the three levels sit at 0, 0x18 and
// 0x30 from the root, and the data entry follows at 0x48.
constexpr size_t kNameEntry = kRoot + 0x18 + 16;
constexpr size_t kLanguageEntry = kRoot + 0x30 + 16;
constexpr size_t kDataEntry = kRoot + 0x48;
constexpr size_t kGroup = kRoot + 0x58;
}  // namespace at

Bytes Module() {
  Bytes m(0x400, 0);
  m[0] = 'M';
  m[1] = 'Z';
  StoreU32(&m[0x3C], at::kNewHeader);
  m[at::kNewHeader] = 'P';
  m[at::kNewHeader + 1] = 'E';
  StoreU16(&m[at::kNewHeader + 4], 0x8664);
  StoreU16(&m[at::kNewHeader + 6], 1);    // sections
  // 240 is 112 bytes of fields plus 16 directories of 8 bytes; the section table is looked for
  // right after it, so this must agree with at::kSection.
  StoreU16(&m[at::kNewHeader + 20], 240);  // optional header
  StoreU16(&m[at::kOptional], 0x20B);
  StoreU32(&m[at::kOptional + 108], 16);  // data directories
  StoreU32(&m[at::kResourceRva], 0x1000);
  StoreU32(&m[at::kResourceRva + 4], 0x200);
  const char name[] = ".rsrc";
  std::copy(name, name + 5, m.begin() + at::kSection);
  StoreU32(&m[at::kSection + 8], 0x200);
  StoreU32(&m[at::kSection + 12], 0x1000);
  StoreU32(&m[at::kSection + 16], 0x200);
  StoreU32(&m[at::kSection + 20], 0x200);
  // Three directories of one entry each, then the data entry and the group.
  StoreU16(&m[at::kRoot + 14], 1);
  StoreU32(&m[at::kRootEntry], 14);
  // Offsets inside the tree count from its root, and the high bit marks a subdirectory.
  StoreU32(&m[at::kRootEntry + 4], 0x80000000u | 0x18);
  StoreU16(&m[at::kRoot + 0x18 + 14], 1);
  StoreU32(&m[at::kNameEntry], 1);
  StoreU32(&m[at::kNameEntry + 4], 0x80000000u | 0x30);
  StoreU16(&m[at::kRoot + 0x30 + 14], 1);
  StoreU32(&m[at::kLanguageEntry], 0x409);
  // The high bit stays clear here, because the third level must lead to a data entry.
  StoreU32(&m[at::kLanguageEntry + 4], 0x48);
  // Unlike the tree's own offsets this is an address: 0x1058 lies 0x58 into the section, which
  // gives file offset 0x200 + 0x58, at::kGroup.
  StoreU32(&m[at::kDataEntry], 0x1000 + 0x58);
  // Exactly a group header and one entry, so a claimed count of 2 would already be too many.
  StoreU32(&m[at::kDataEntry + 4], 6 + 14);
  StoreU16(&m[at::kGroup + 2], 1);
  StoreU16(&m[at::kGroup + 4], 1);
  return m;
}

// A 16-bit module of 512 bytes: header at 0x80, resource table at 0xC0 (alignment shift 4) with
// one icon group whose data, 32 bytes at 0x100, holds one entry.
namespace ne {
constexpr size_t kHeader = 0x80;
constexpr size_t kTable = 0xC0;
constexpr size_t kTypeCount = kTable + 4;
constexpr size_t kNameRecord = kTable + 10;
// Nothing is written here by the builder: the zero fill supplies the zero type that ends the
// table.
constexpr size_t kTerminator = kNameRecord + 12;
constexpr size_t kGroup = 0x100;
}  // namespace ne

Bytes SixteenBitModule() {
  Bytes m(0x200, 0);
  m[0] = 'M';
  m[1] = 'Z';
  StoreU32(&m[0x3C], ne::kHeader);
  m[ne::kHeader] = 'N';
  m[ne::kHeader + 1] = 'E';
  // The table's position is stored relative to the 16-bit header, here 0x40.
  StoreU16(&m[ne::kHeader + 0x24], ne::kTable - ne::kHeader);
  StoreU16(&m[ne::kTable], 4);
  // Type 14 with the high bit set, which marks a number; without that bit the value would be an
  // offset to a name string.
  StoreU16(&m[ne::kTable + 2], 0x800E);
  StoreU16(&m[ne::kTypeCount], 1);
  // Offset and length are stored in units of 1 << 4 bytes: 0x10 becomes 0x100, and the 2 below
  // becomes 32 bytes.
  StoreU16(&m[ne::kNameRecord], ne::kGroup >> 4);
  StoreU16(&m[ne::kNameRecord + 2], 2);
  StoreU16(&m[ne::kNameRecord + 6], 0x8001);
  StoreU16(&m[ne::kGroup + 2], 1);
  StoreU16(&m[ne::kGroup + 4], 1);
  return m;
}

// Overwrites four bytes, so it can change two neighbouring 16-bit fields at once; `offset` must
// leave room for them inside the module.
Bytes With(Bytes m, size_t offset, uint32_t value) {
  StoreU32(&m[offset], value);
  return m;
}

// The module cut to its first `length` bytes.
Bytes Cut(size_t length) {
  Bytes m = Module();
  m.resize(length);
  return m;
}

// For fields whose neighbour must survive: a 32-bit write to the 16-bit type at ne::kTable + 2
// would also clear the resource count after it.
Bytes With16(Bytes m, size_t offset, uint16_t value) {
  StoreU16(&m[offset], value);
  return m;
}

}  // namespace

// Some cases pass without a tree walk: with only 2 data directories the resource entry at index 2
// does not count as present, and a header that is neither "PE" nor "NE" is left to the system.
TEST(ModuleResourceCheck, ModulesWhoseResourcesLieInsideThemPass) {
  Bytes longer = Module();
  longer.resize(longer.size() + 100, 0xEE);
  Bytes named = With(Module(), at::kNameEntry, 0x80000000u | 0x100);  // a name "A" at 0x300
  StoreU16(&named[at::kRoot + 0x100], 1);
  named[at::kRoot + 0x102] = 'A';
  const struct {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"one icon group", Module()},
      {"trailing bytes", longer},
      {"a named group", named},
      {"no resources", With(Module(), at::kResourceRva, 0)},
      // What the system reads lies in the file, however much more the section claims.
      {"a section claiming more than the file holds", With(Module(), at::kSection + 16, 0x10000)},
      {"the file cut after the resources", Cut(0x300)},
      {"fewer data directories than the resources'", With(Module(), at::kOptional + 108, 2)},
      {"a 16-bit module with an icon group", SixteenBitModule()},
      {"a header of another kind", With(Module(), at::kNewHeader, 'L' | 'E' << 8)},
      {"a header offset past the end", With(Module(), 0x3C, 0x7FFFFFF0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(ModuleResourcesAreSound(c.bytes));
  }
}

// The case pointing back at the root ends because the root is then visited as level 2, where its
// subdirectory entry is not allowed. The 131070 entries come from setting both 16-bit entry counts
// to 65535.
TEST(ModuleResourceCheck, ModulesPointingOutsideThemselvesAreRefused) {
  const struct {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"DOS header cut", Cut(0x30)},
      {"module header cut", Cut(0x50)},
      {"section table cut", Cut(at::kSection + 20)},
      {"unknown optional header", With16(Module(), at::kOptional, 0x107)},
      {"sections claimed beyond the file", With16(Module(), at::kNewHeader + 6, 0xFFFF)},
      {"resources outside every section", With(Module(), at::kResourceRva, 0x5000)},
      {"resource tree cut", Cut(at::kLanguageEntry + 4)},
      {"directory claiming 131070 entries", With(Module(), at::kRoot + 12, 0xFFFFFFFF)},
      {"subdirectory past the data", With(Module(), at::kRootEntry + 4, 0xFFFFFFF0)},
      {"data where a directory belongs", With(Module(), at::kRootEntry + 4, 0x48)},
      {"a directory where data belongs", With(Module(), at::kLanguageEntry + 4, 0x80000000u | 0x30)},
      {"a directory pointing back at the root", With(Module(), at::kNameEntry + 4, 0x80000000u)},
      {"name string past the data", With(Module(), at::kNameEntry, 0x80000000u | 0x7FFF0000)},
      {"data entry past the data", With(Module(), at::kLanguageEntry + 4, 0x7FFFFFF0)},
      {"data outside every section", With(Module(), at::kDataEntry, 0x9000)},
      {"data size past the section", With(Module(), at::kDataEntry + 4, 0x10000)},
      {"icon group claiming 200 entries", With16(Module(), at::kGroup + 4, 200)},
      {"icon group shorter than its header", With(Module(), at::kDataEntry + 4, 4)},
      {"16-bit header cut", [] {
         Bytes m = SixteenBitModule();
         // The header at 0x80 needs 0x40 bytes, up to 0xC0, but the file now ends at 0xA0.
         m.resize(0xA0);
         return m;
       }()},
      {"16-bit resource table past the end", With16(SixteenBitModule(), ne::kHeader + 0x24, 0x7000)},
      {"16-bit alignment shift of 16", With16(SixteenBitModule(), ne::kTable, 16)},
      {"16-bit type claiming 65535 resources", With16(SixteenBitModule(), ne::kTypeCount, 0xFFFF)},
      {"16-bit resource data past the end", With16(SixteenBitModule(), ne::kNameRecord, 0x7000)},
      {"16-bit resource name past the end", With16(SixteenBitModule(), ne::kNameRecord + 6, 0x7000)},
      {"16-bit type name past the end", With16(SixteenBitModule(), ne::kTable + 2, 0x7000)},
      {"16-bit icon group claiming 200 entries", With16(SixteenBitModule(), ne::kGroup + 4, 200)},
      {"16-bit table without its end", [] {
         Bytes m = SixteenBitModule();
         std::fill(m.begin() + ne::kTerminator, m.end(), 0xAA);
         return m;
       }()},
  };
  for (const auto& c : cases) {
    // Adds the case's name to a failure message; since EXPECT does not stop the test, the
    // remaining cases still run.
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(ModuleResourcesAreSound(c.bytes));
  }
}
