/*
 * Feeds byte arrays built in memory to IconFileBytesAreSound, one table of files that must pass
 * and one that must be refused. The refused files are either short hand-written signatures or
 * built files with a field overwritten, bytes cut off or a chunk inserted. Passing rows matter as
 * much as refused ones, since a check that refused everything would satisfy the second table
 * alone.
 */
#include "cursor/IconFileCheck.h"

#include <gtest/gtest.h>

#include "cursor/IconTestFiles.h"

namespace {

using namespace icon_test_files;

// Works on a copy, so calls can nest to damage two fields. The wrapping case sets offset
// 0xFFFFFFF0 and size 0x20, whose 32-bit sum is 0x10 and would look as if it lay inside the file.
Bytes Spoiled(Bytes file, size_t offset, uint32_t value) {
  StoreU32(file.data() + offset, value);
  return file;
}

Bytes Cut(const Bytes& file, size_t dropped) { return Bytes(file.begin(), file.end() - ptrdiff_t(dropped)); }

Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Offsets inside AnimatedCursorFile's layout: RIFF header (12), then the "anih" chunk.
constexpr size_t kAnihBody = 12 + 8;
constexpr size_t kFrameCount = kAnihBody + 4;
// Steps may outnumber frames, as a sequence can repeat them; the count must not exceed the
// sequence entries.
constexpr size_t kStepCount = kAnihBody + 8;

}  // namespace

TEST(IconFileCheck, SoundFilesAndOtherFormatsPass) {
  const Picture a = Marked(0x0000FF, 0);
  const Bytes icon = IconFile(a);
  Bytes twoImages = icon;  // a second entry naming the same image
  StoreU16(twoImages.data() + 4, 2);
  twoImages.insert(twoImages.begin() + 22, twoImages.begin() + 6, twoImages.begin() + 22);
  // The second 16-byte entry pushes the image from offset 22 to 38, so both entries need the new
  // offset.
  StoreU32(twoImages.data() + 18, 38);
  StoreU32(twoImages.data() + 34, 38);
  // RIFF pads chunks to an even length, so the odd-sized frame makes the check step over a byte
  // its chunk size leaves out.
  const struct {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"icon", icon},
      {"cursor", CursorFile(a, 3, 4)},
      {"true-colour cursor", TrueColourCursorFile(a, 0, 0)},
      {"two entries", twoImages},
      {"trailing bytes after the image", Concat(icon, Bytes(9, 0xAB))},
      {"animation", AnimatedCursorFile({CursorFile(a, 0, 0), IconFile(a)})},
      {"animation with a sequence", AnimatedCursorFile({icon, icon, icon}, {2, 0, 1, 1, 0})},
      {"animation of odd-sized frames", AnimatedCursorFile({Concat(icon, {1}), icon})},
      {"text", Bytes(300, 'x')},
      {"a program", Concat({'M', 'Z'}, Bytes(200, 0))},
      {"unknown directory type", {0, 0, 3, 0, 1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(IconFileBytesAreSound(c.bytes));
  }
}

TEST(IconFileCheck, FilesThatPointOutsideThemselvesAreRefused) {
  const Picture a = Marked(0x00FF00, 0xFFFFFF);
  const Bytes icon = IconFile(a);
  const Bytes animation = AnimatedCursorFile({CursorFile(a, 0, 0), CursorFile(a, 1, 1)});
  const Bytes sequenced = AnimatedCursorFile({icon, icon}, {1, 0, 1});
  // In `sequenced` the "seq " chunk follows the 36-byte header: its first entry.
  const size_t firstSequenceEntry = kAnihBody + 36 + 8;
  Bytes rateShort = animation;  // a "rate" chunk with one entry for two steps
  {
    Bytes rate = {'r', 'a', 't', 'e', 4, 0, 0, 0, 10, 0, 0, 0};
    rateShort.insert(rateShort.begin() + kAnihBody + 36, rate.begin(), rate.end());
    // The RIFF size grows by the 12 inserted bytes, so the short rate list is the only thing
    // wrong.
    StoreU32(rateShort.data() + 4, LoadU32(rateShort.data() + 4) + uint32_t(rate.size()));
  }
  // kAnihBody - 4 is the size field of the "anih" chunk. The last frame fills the final 766 bytes,
  // so size() - 766 + 18 is the image offset in its directory. Where 700 bytes are cut, the RIFF
  // size is lowered to match, leaving only the list inside too long.
  const struct {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"empty file", {}},
      {"directory cut in its signature", {0, 0, 1}},
      {"directory cut in its count", {0, 0, 1, 0, 0xFF}},
      {"RIFF cut in its signature", {'R', 'I', 'F'}},
      {"no images", {0, 0, 1, 0, 0, 0}},
      {"65535 images claimed in six bytes", {0, 0, 1, 0, 0xFF, 0xFF}},
      {"directory cut inside its entry", Bytes(icon.begin(), icon.begin() + 15)},
      {"image offset past the end", Spoiled(icon, 18, 0x7FFFFFF0)},
      {"offset and size wrapping 32 bits", Spoiled(Spoiled(icon, 18, 0xFFFFFFF0), 14, 0x20)},
      {"image size of four gibibytes", Spoiled(icon, 14, 0xFFFFFFFF)},
      {"image of no bytes", Spoiled(icon, 14, 0)},
      {"image cut by one byte", Cut(icon, 1)},
      {"not an animation", Concat({'R', 'I', 'F', 'F', 4, 0, 0, 0}, {'W', 'A', 'V', 'E'})},
      {"RIFF header only", {'R', 'I', 'F', 'F'}},
      {"RIFF size past the end", Spoiled(animation, 4, 0xFFFFFFF0)},
      {"chunk size past the RIFF", Spoiled(animation, kAnihBody - 4, 0x10000)},
      {"header shorter than 36 bytes", Spoiled(animation, kAnihBody - 4, 8)},
      {"a million frames claimed", Spoiled(animation, kFrameCount, 1000000)},
      {"no frames", Spoiled(animation, kFrameCount, 0)},
      {"no steps", Spoiled(animation, kStepCount, 0)},
      {"frame list cut", Spoiled(Cut(animation, 700), 4, uint32_t(animation.size() - 700 - 8))},
      {"a frame whose directory lies", Spoiled(animation, animation.size() - 766 + 18, 0x7FFFFFF0)},
      {"sequence naming a frame it lacks", Spoiled(sequenced, firstSequenceEntry, 2)},
      {"sequence shorter than the steps", Spoiled(sequenced, kStepCount, 4)},
      {"rates shorter than the steps", rateShort},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(IconFileBytesAreSound(c.bytes));
  }
}
