#include "cursor/IconFileCheck.h"

#include <cstring>
#include <optional>

#include "cursor/ModuleResourceCheck.h"
#include "image/Bytes.h"

namespace {

constexpr uint32_t kAnimationFramesAreIcons = 1;
constexpr uint32_t kAnimationHeaderBytes = 36;

bool HasTag(std::span<const uint8_t> bytes, size_t at, const char (&tag)[5]) {
  return at + 4 <= bytes.size() && std::memcmp(bytes.data() + at, tag, 4) == 0;
}

// Whether the bytes begin as an icon or cursor directory or a RIFF file does, or stop before
// they could tell: a file cut inside its signature is a broken file of that format.
bool MayBeIconDirectory(std::span<const uint8_t> bytes) {
  for (size_t i = 0; i < 4 && i < bytes.size(); ++i) {
    if (i == 2 ? bytes[i] != 1 && bytes[i] != 2 : bytes[i] != 0) return false;
  }
  return true;
}

bool MayBeginWith(std::span<const uint8_t> bytes, const char* signature, size_t length) {
  for (size_t i = 0; i < length && i < bytes.size(); ++i) {
    if (bytes[i] != static_cast<uint8_t>(signature[i])) return false;
  }
  return true;
}

bool LooksLikeIconDirectory(std::span<const uint8_t> bytes) {
  if (bytes.size() < 6 || LoadU16(bytes.data()) != 0) return false;
  const uint16_t type = LoadU16(bytes.data() + 2);
  return type == 1 || type == 2;
}

// Every directory entry, and the image data each names, lies inside the bytes.
bool IconDirectoryIsSound(std::span<const uint8_t> bytes) {
  if (!LooksLikeIconDirectory(bytes)) return false;
  const uint64_t count = LoadU16(bytes.data() + 4);
  if (count == 0 || 6 + 16 * count > bytes.size()) return false;
  for (uint64_t i = 0; i < count; ++i) {
    const uint8_t* entry = bytes.data() + 6 + 16 * i;
    const uint64_t imageBytes = LoadU32(entry + 8);
    const uint64_t imageOffset = LoadU32(entry + 12);
    if (imageBytes == 0 || imageOffset + imageBytes > bytes.size()) return false;
  }
  return true;
}

// The chunks of a RIFF list, each within the list. `visit` sees each chunk's tag and its
// body; it answers false to refuse the file.
template <class Visit>
bool WalkChunks(std::span<const uint8_t> list, Visit visit) {
  size_t at = 0;
  while (at + 8 <= list.size()) {
    const uint64_t size = LoadU32(list.data() + at + 4);
    if (size > list.size() - (at + 8)) return false;
    if (!visit(list.subspan(at, 4), list.subspan(at + 8, size))) return false;
    at += 8 + size + (size & 1);  // bodies are padded to an even length
  }
  // Fewer than eight bytes left over: only a missing pad byte or trailing junk of the list.
  return true;
}

bool AnimatedCursorIsSound(std::span<const uint8_t> bytes) {
  const uint64_t riffSize = LoadU32(bytes.data() + 4);
  if (riffSize < 4 || riffSize > bytes.size() - 8 || !HasTag(bytes, 8, "ACON")) return false;
  std::optional<std::span<const uint8_t>> header, sequence, rates, frames;
  const bool walked = WalkChunks(bytes.subspan(12, riffSize - 4), [&](auto tag, auto body) {
    if (HasTag(tag, 0, "anih") && !header) header = body;
    if (HasTag(tag, 0, "seq ") && !sequence) sequence = body;
    if (HasTag(tag, 0, "rate") && !rates) rates = body;
    if (HasTag(tag, 0, "LIST") && HasTag(body, 0, "fram") && !frames) frames = body.subspan(4);
    return true;
  });
  if (!walked || !header || !frames || header->size() < kAnimationHeaderBytes) return false;
  const uint64_t frameCount = LoadU32(header->data() + 4);
  const uint64_t stepCount = LoadU32(header->data() + 8);
  const bool framesAreIcons = (LoadU32(header->data() + 32) & kAnimationFramesAreIcons) != 0;
  if (frameCount == 0 || stepCount == 0) return false;

  uint64_t framesFound = 0;
  const bool framesWalked = WalkChunks(*frames, [&](auto tag, auto body) {
    if (!HasTag(tag, 0, "icon")) return true;
    ++framesFound;
    return !framesAreIcons || IconDirectoryIsSound(body);
  });
  if (!framesWalked || framesFound < frameCount) return false;
  if (rates && rates->size() < 4 * stepCount) return false;
  if (sequence) {
    if (sequence->size() < 4 * stepCount) return false;
    for (uint64_t i = 0; i < stepCount; ++i) {
      if (LoadU32(sequence->data() + 4 * i) >= frameCount) return false;
    }
  }
  return true;
}

}  // namespace

bool IconFileBytesAreSound(std::span<const uint8_t> bytes) {
  if (MayBeginWith(bytes, "RIFF", 4)) return bytes.size() >= 12 && AnimatedCursorIsSound(bytes);
  if (MayBeginWith(bytes, "MZ", 2)) return ModuleResourcesAreSound(bytes);
  if (MayBeIconDirectory(bytes)) return IconDirectoryIsSound(bytes);
  return true;
}
