#pragma once
// Choosing the colour-table entry for a 24-bit colour: the entry with the smallest sum of
// absolute channel differences, the first exact match at once, the first of equal distances.

#include <cstdint>
#include <memory>
#include <vector>

// `table` holds `count` entries of 4 bytes (blue, green, red, unused). 0 when count is 0.
int DibNearestColor(uint8_t red, uint8_t green, uint8_t blue, const uint8_t* table, int count);

// DibNearestColor for every pixel of a picture, without walking the whole table per pixel.
// Colour space is cut into cubes of 8 x 8 x 8 colours; the first time a cube is met it keeps
// only the entries that can be nearest to some colour inside it (in table order, so the first
// of equals still wins), and every colour's answer is remembered once found. The answers are
// exactly DibNearestColor's, ties included.
class PaletteMatcher {
 public:
  // At most 256 entries. Throws std::bad_alloc when memory runs out.
  PaletteMatcher(const uint8_t* table, int count);
  ~PaletteMatcher();
  PaletteMatcher(const PaletteMatcher&) = delete;
  PaletteMatcher& operator=(const PaletteMatcher&) = delete;

  uint8_t IndexOf(uint8_t red, uint8_t green, uint8_t blue) {
    const uint32_t cube = (uint32_t{red} >> 3) << 10 | (uint32_t{green} >> 3) << 5 | blue >> 3;
    const uint32_t at = (uint32_t{red} & 7) << 6 | (uint32_t{green} & 7) << 3 | (blue & 7u);
    Cube* c = cubes_[cube];
    if (c != nullptr && (c->known[at >> 3] >> (at & 7) & 1) != 0) return c->answer[at];
    return Search(red, green, blue);
  }

  // Bytes of lookup state built so far: it grows with the cubes of colour space the picture
  // touches.
  size_t ScratchBytes() const {
    return cubes_.size() * sizeof(Cube*) + pool_.size() * kCubesPerChunk * sizeof(Cube);
  }

 private:
  static constexpr int kCubeBits = 3;
  static constexpr int kCubesPerChannel = 256 >> kCubeBits;
  static constexpr size_t kCubesPerChunk = 64;

  struct Cube {
    uint8_t known[64];    // one bit per colour: answer[] holds its index
    uint8_t answer[512];  // by (red & 7, green & 7, blue & 7)
    uint16_t candidateCount;
    uint8_t candidates[256];
  };

  uint8_t Search(uint8_t red, uint8_t green, uint8_t blue);
  Cube* MakeCube(uint32_t cube);

  int count_ = 0;
  int16_t red_[256] = {};
  int16_t green_[256] = {};
  int16_t blue_[256] = {};
  bool repeated_[256] = {};  // an earlier entry has the same colour, so this one never wins
  std::vector<Cube*> cubes_;
  std::vector<std::unique_ptr<Cube[]>> pool_;
  size_t poolUsed_ = 0;
};
