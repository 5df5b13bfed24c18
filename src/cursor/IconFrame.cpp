#include "cursor/IconFrame.h"

#include <algorithm>

#include "image/Bytes.h"
#include "image/PackedDib.h"

namespace {

constexpr size_t kSide = kIconFrameSide;
constexpr uint32_t kRgbBits = 0xFFFFFF;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0;
constexpr int kTableEntries = 16;
constexpr uint8_t kTransparentIndex = 15;
// Entry 15 stays black for the transparent pixels: the platform draws a pixel with mask bit 1
// as the screen XOR its colour, so any other colour there would tint the background.
constexpr int kOpaqueEntries = 15;

constexpr size_t kTableOffset = 40;
constexpr size_t kColourImageOffset = kTableOffset + 4 * kTableEntries;
constexpr size_t kMaskOffset = kColourImageOffset + kIconFramePixels / 2;

// Finds `colour` in the table, or appends it while there is room; 0 once the entries for
// opaque colours are taken.
uint8_t IndexOf(uint32_t colour, std::array<uint32_t, kTableEntries>& table, int& used) {
  for (int i = 0; i < used; ++i) {
    if (table[size_t(i)] == colour) return static_cast<uint8_t>(i);
  }
  if (used == kOpaqueEntries) return 0;
  table[size_t(used)] = colour;
  return static_cast<uint8_t>(used++);
}

}  // namespace

IconFrameImage BuildIconFrameImage(const IconRendering& onWhite, const IconRendering& onBlack) {
  IconFrameImage image{};
  DibHeader header;
  header.width = kIconFrameSide;
  header.height = 2 * kIconFrameSide;  // colour image and mask stacked
  header.bitCount = 4;
  header.sizeImage = static_cast<uint32_t>(kIconFrameImageBytes - kColourImageOffset);
  WriteDibHeader(image.data(), header);

  std::array<uint32_t, kTableEntries> table{};
  int used = 0;
  // i counts pixels in file order: the bottom row first, each row from the left.
  for (size_t i = 0; i < kIconFramePixels; ++i) {
    const size_t y = kSide - 1 - i / kSide;
    const size_t x = i % kSide;
    const uint32_t white = onWhite[y * kSide + x] & kRgbBits;
    const uint32_t black = onBlack[y * kSide + x] & kRgbBits;
    const bool transparent = white == kWhite && black == kBlack;
    const uint8_t index = transparent ? kTransparentIndex : IndexOf(white, table, used);
    image[kColourImageOffset + i / 2] |= static_cast<uint8_t>(i % 2 == 0 ? index << 4 : index);
    if (transparent) image[kMaskOffset + i / 8] |= static_cast<uint8_t>(0x80u >> (i % 8));
  }

  for (int i = 0; i < used; ++i) {
    const uint32_t colour = table[size_t(i)];
    uint8_t* entry = image.data() + kTableOffset + 4 * size_t(i);
    entry[0] = static_cast<uint8_t>(colour >> 16);  // blue
    entry[1] = static_cast<uint8_t>(colour >> 8);   // green
    entry[2] = static_cast<uint8_t>(colour);        // red
  }
  return image;
}

IconFrameFile BuildIconFrameFile(const IconRendering& onWhite, const IconRendering& onBlack) {
  IconFrameFile file{};
  uint8_t* directory = file.data();
  StoreU16(directory + 0, 0);   // reserved
  StoreU16(directory + 2, 1);   // an icon, not a cursor
  StoreU16(directory + 4, 1);   // one image
  directory[6] = kIconFrameSide;
  directory[7] = kIconFrameSide;
  directory[8] = kTableEntries;
  StoreU32(directory + 14, static_cast<uint32_t>(kIconFrameImageBytes));
  StoreU32(directory + 18, static_cast<uint32_t>(kIconDirectoryBytes));
  const IconFrameImage image = BuildIconFrameImage(onWhite, onBlack);
  std::copy(image.begin(), image.end(), file.begin() + kIconDirectoryBytes);
  return file;
}
