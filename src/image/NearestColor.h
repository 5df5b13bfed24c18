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
    return IndexOf(uint32_t{red} >> 3 << 10 | uint32_t{green} >> 3 << 5 | uint32_t{blue} >> 3,
                   (red & 7u) << 6 | (green & 7u) << 3 | (blue & 7u));
  }
  // The same colour named by its cube, the 5-5-5 word of its top five bits a channel, and its
  // place in the cube, (red & 7) << 6 | (green & 7) << 3 | (blue & 7).
  uint8_t IndexOf(uint32_t cube, uint32_t place) {
    const int16_t whole = wholeCube_[cube];
    if (whole >= 0) return static_cast<uint8_t>(whole);
    const int16_t answer = cubes_[cube]->answer[place];
    if (answer >= 0) return static_cast<uint8_t>(answer);
    return Search(cube, place);
  }

  // Bytes of lookup state built so far: it grows with the cubes of colour space the picture
  // touches.
  size_t ScratchBytes() const {
    return cubes_.size() * sizeof(Cube*) + wholeCube_.size() * sizeof(int16_t) +
           pool_.size() * kCubesPerChunk * sizeof(Cube) + colours_.capacity() * sizeof(int16_t);
  }

 private:
  static constexpr int kCubesPerChannel = 32;
  static constexpr size_t kCubesPerChunk = 64;

  struct Cube {
    int16_t answer[512];  // by place in the cube; -1 until found
    uint16_t candidateCount;
    uint8_t candidates[256];
    // The candidates' red, green and blue values, each run padded to a multiple of 8 with
    // values far from every colour, at colours_ + colourOffset.
    size_t colourOffset;
  };

  uint8_t Search(uint32_t cube, uint32_t place);
  Cube* MakeCube(uint32_t cube);

  int count_ = 0;
  int16_t red_[256] = {};
  int16_t green_[256] = {};
  int16_t blue_[256] = {};
  bool repeated_[256] = {};  // an earlier entry has the same colour, so this one never wins
  // For channel c (red, green, blue), cube level l and entry i: the nearest and the farthest
  // distance between the entry's channel value and the level's 8 values, at
  // [(c * 32 + l) * 256 + i]. Entries past the table count as far away in both.
  std::vector<uint16_t> nearTable_, farTable_;
  Cube unvisited_;  // every cube not met yet points here: no answer known
  std::vector<int16_t> colours_;
  // The answer for every colour of a cube that has a single candidate; -1 for the others and
  // for cubes not met yet.
  std::vector<int16_t> wholeCube_;
  std::vector<Cube*> cubes_;
  std::vector<std::unique_ptr<Cube[]>> pool_;
  size_t poolUsed_ = 0;
};
