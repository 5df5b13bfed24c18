#pragma once
// How the red, green and blue channels sit in a 16- or 32-bit pixel, and the rules that turn a
// channel into an 8-bit value and back. Every direct-colour routine goes through these rules,
// so a picture expanded to 24 bits and one transformed in its own depth agree on each value.

#include <cstdint>
#include <vector>

#include "image/PackedDib.h"

struct ChannelMasks {
  uint32_t redMask = 0;
  uint32_t greenMask = 0;
  uint32_t blueMask = 0;
  // Position of the lowest set bit of each mask; 32 for a mask of 0.
  uint32_t redShift = 0;
  uint32_t greenShift = 0;
  uint32_t blueShift = 0;
  // (mask >> shift) + 1: 32 for 5 bits, 64 for 6, 256 for 8. Held in 64 bits because a mask of
  // all 32 bits has 2^32 levels.
  uint64_t redLevels = 0;
  uint64_t greenLevels = 0;
  uint64_t blueLevels = 0;
};

// Masks, shifts and levels from the three masks alone.
ChannelMasks MakeChannelMasks(uint32_t redMask, uint32_t greenMask, uint32_t blueMask);

// All zero unless `block` is a sound 16- or 32-bit block. With BI_BITFIELDS the three masks
// after the header; with BI_RGB 5-5-5 (0x7C00, 0x3E0, 0x1F) for 16 bits and 8-8-8 (0xFF0000,
// 0xFF00, 0xFF) for 32.
void DibChannelMasks(const PackedDib& block, ChannelMasks& masks);
// The same for a block whose layout has already been checked.
ChannelMasks DibChannelMasksOf(const uint8_t* block, const DibLayout& layout);

// One channel: v = (pixel AND mask) >> shift; 255 when v is the top level, else v x 256 / levels.
uint8_t ExpandChannel(uint32_t pixel, uint32_t mask, uint32_t shift, uint64_t levels);
// The inverse direction: (x x levels / 256) << shift, kept inside the mask.
uint32_t PackChannel(uint8_t value, uint32_t mask, uint32_t shift, uint64_t levels);

void DibUnpackPixel(uint32_t value, const ChannelMasks& masks, uint8_t& red, uint8_t& green,
                    uint8_t& blue);
// The three packed channels ORed; bits outside the masks are 0.
uint32_t DibPackPixel(uint8_t red, uint8_t green, uint8_t blue, const ChannelMasks& masks);

// DibUnpackPixel with the divisions done once: channels of up to 16 bits are looked up in a
// table of their raw values, wider ones are computed. Gives exactly DibUnpackPixel's values.
class ChannelExpander {
 public:
  // Throws std::bad_alloc when the tables cannot be had.
  explicit ChannelExpander(const ChannelMasks& masks);

  void Unpack(uint32_t value, uint8_t& red, uint8_t& green, uint8_t& blue) const {
    red = red_.Expand(value);
    green = green_.Expand(value);
    blue = blue_.Expand(value);
  }

 private:
  class Channel {
   public:
    Channel(uint32_t mask, uint32_t shift, uint64_t levels);
    uint8_t Expand(uint32_t value) const {
      if (shift_ >= 32) return constant_;
      const uint32_t raw = (value & mask_) >> shift_;
      if (tabulated_) return table_[raw];
      return ExpandChannel(value, mask_, shift_, levels_);
    }

   private:
    uint32_t mask_;
    uint32_t shift_;
    uint64_t levels_;
    uint8_t constant_ = 0;  // the value of a channel without bits
    bool tabulated_ = false;
    std::vector<uint8_t> table_;
  };
  Channel red_, green_, blue_;
};

// DibPackPixel by table: the packed value of every 8-bit channel value.
class ChannelPacker {
 public:
  explicit ChannelPacker(const ChannelMasks& masks);
  uint32_t Pack(uint8_t red, uint8_t green, uint8_t blue) const {
    return red_[red] | green_[green] | blue_[blue];
  }

 private:
  uint32_t red_[256];
  uint32_t green_[256];
  uint32_t blue_[256];
};
