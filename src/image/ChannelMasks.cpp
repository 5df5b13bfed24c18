/*
 * Converts between raw 16- or 32-bit pixels and 8-bit red, green and blue by means of bit masks.
 * Each mask is first reduced to a shift and a number of levels, which the unpacking and packing
 * functions then use. ChannelExpander and ChannelPacker compute the same results ahead of time
 * into tables, so changes to the scaling belong in ExpandRaw and PackChannel, which both paths
 * share.
 */
#include "image/ChannelMasks.h"

#include <bit>

#include "image/Bytes.h"

namespace {

// A shift of 32 marks an absent channel; callers test for it because shifting a 32-bit value by 32
// is undefined.
uint32_t ShiftOf(uint32_t mask) {
  return mask == 0 ? 32u : static_cast<uint32_t>(std::countr_zero(mask));
}

// Mask 0x7C00 has shift 10 and 0x7C00 >> 10 = 31, hence 32 levels. The count is 64-bit because a
// full 32-bit mask has 2^32 levels.
uint64_t LevelsOf(uint32_t mask) {
  // A mask of 0 has shift 32 and no bits: one level.
  const uint32_t shift = ShiftOf(mask);
  return (shift >= 32 ? 0u : uint64_t{mask >> shift}) + 1;
}

// The 8-bit value of raw channel value v: the top level is full intensity.
uint8_t ExpandRaw(uint64_t v, uint64_t levels) {
  // With 32 levels, 31 * 256 / 32 would stop at 248. An absent channel has one level, so its value
  // 0 also becomes 255.
  if (v + 1 == levels) return 255;
  return static_cast<uint8_t>(v * 256 / levels);
}

// Raw channel values up to this count are tabulated; a 16-bit pixel never needs more.
constexpr uint64_t kMaxTabulatedLevels = 65536;

}  // namespace

ChannelMasks MakeChannelMasks(uint32_t redMask, uint32_t greenMask, uint32_t blueMask) {
  ChannelMasks m;
  m.redMask = redMask;
  m.greenMask = greenMask;
  m.blueMask = blueMask;
  m.redShift = ShiftOf(redMask);
  m.greenShift = ShiftOf(greenMask);
  m.blueShift = ShiftOf(blueMask);
  m.redLevels = LevelsOf(redMask);
  m.greenLevels = LevelsOf(greenMask);
  m.blueLevels = LevelsOf(blueMask);
  return m;
}

// The pointer carries no length: with three colour entries, the 12 bytes after the header must be
// readable. DibChannelMasks therefore obtains the layout first.
ChannelMasks DibChannelMasksOf(const uint8_t* block, const DibLayout& layout) {
  if (layout.bitCount != 16 && layout.bitCount != 32) return ChannelMasks{};
  if (layout.colorCount == 3) {
    const uint8_t* masks = block + kDibHeaderSize;
    return MakeChannelMasks(LoadU32(masks), LoadU32(masks + 4), LoadU32(masks + 8));
  }
  if (layout.bitCount == 16) return MakeChannelMasks(0x7C00, 0x3E0, 0x1F);
  return MakeChannelMasks(0xFF0000, 0xFF00, 0xFF);
}

void DibChannelMasks(const PackedDib& block, ChannelMasks& masks) {
  DibLayout layout;
  masks = DibLayoutOf(block, layout) ? DibChannelMasksOf(block.data(), layout) : ChannelMasks{};
}

uint8_t ExpandChannel(uint32_t pixel, uint32_t mask, uint32_t shift, uint64_t levels) {
  return ExpandRaw(shift >= 32 ? 0 : uint64_t{(pixel & mask) >> shift}, levels);
}

uint32_t PackChannel(uint8_t value, uint32_t mask, uint32_t shift, uint64_t levels) {
  if (shift >= 32) return 0;
  // With 32 levels, 200 gives 200 * 32 / 256 = 25, and 255 gives 31, the top level.
  const uint64_t v = uint64_t{value} * levels / 256;
  // A mask with gaps (0b1010) could otherwise spill its value into the bits between.
  return (static_cast<uint32_t>(v) << shift) & mask;
}

void DibUnpackPixel(uint32_t value, const ChannelMasks& m, uint8_t& red, uint8_t& green,
                    uint8_t& blue) {
  red = ExpandChannel(value, m.redMask, m.redShift, m.redLevels);
  green = ExpandChannel(value, m.greenMask, m.greenShift, m.greenLevels);
  blue = ExpandChannel(value, m.blueMask, m.blueShift, m.blueLevels);
}

uint32_t DibPackPixel(uint8_t red, uint8_t green, uint8_t blue, const ChannelMasks& m) {
  return PackChannel(red, m.redMask, m.redShift, m.redLevels) |
         PackChannel(green, m.greenMask, m.greenShift, m.greenLevels) |
         PackChannel(blue, m.blueMask, m.blueShift, m.blueLevels);
}

ChannelExpander::Channel::Channel(uint32_t mask, uint32_t shift, uint64_t levels)
    : mask_(mask), shift_(shift), levels_(levels) {
  if (shift_ >= 32) {
    constant_ = ExpandChannel(0, mask_, shift_, levels_);
    return;
  }
  // A mask such as 0xFFFFFFFF would need 2^32 entries, so no table is built for it.
  if (levels_ > kMaxTabulatedLevels) return;
  table_.resize(static_cast<size_t>(levels_));
  tabulated_ = true;
  for (uint64_t raw = 0; raw < levels_; ++raw) table_[raw] = ExpandRaw(raw, levels_);
}

ChannelExpander::ChannelExpander(const ChannelMasks& m)
    : red_(m.redMask, m.redShift, m.redLevels),
      green_(m.greenMask, m.greenShift, m.greenLevels),
      blue_(m.blueMask, m.blueShift, m.blueLevels) {}

ChannelPacker::ChannelPacker(const ChannelMasks& m) {
  for (unsigned v = 0; v < 256; ++v) {
    const uint8_t x = static_cast<uint8_t>(v);
    red_[v] = PackChannel(x, m.redMask, m.redShift, m.redLevels);
    green_[v] = PackChannel(x, m.greenMask, m.greenShift, m.greenLevels);
    blue_[v] = PackChannel(x, m.blueMask, m.blueShift, m.blueLevels);
  }
}
