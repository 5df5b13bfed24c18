#include "image/NearestColor.h"

#include <algorithm>
#include <cstdlib>

int DibNearestColor(uint8_t red, uint8_t green, uint8_t blue, const uint8_t* table, int count) {
  if (table == nullptr || count <= 0) return 0;
  int best = 0;
  int bestDistance = 1 << 30;
  for (int i = 0; i < count; ++i) {
    const uint8_t* e = table + 4 * i;
    const int distance =
        std::abs(int{red} - e[2]) + std::abs(int{green} - e[1]) + std::abs(int{blue} - e[0]);
    if (distance == 0) return i;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  return best;
}

namespace {

// Nearest and farthest distance of value v from the range lo..hi of one channel.
int NearDistance(int v, int lo, int hi) {
  return v < lo ? lo - v : (v > hi ? v - hi : 0);
}
int FarDistance(int v, int lo, int hi) {
  return std::max(std::abs(v - lo), std::abs(v - hi));
}

}  // namespace

PaletteMatcher::PaletteMatcher(const uint8_t* table, int count)
    : count_(std::clamp(count, 0, 256)) {
  if (table == nullptr) count_ = 0;
  for (int i = 0; i < count_; ++i) {
    blue_[i] = table[4 * i];
    green_[i] = table[4 * i + 1];
    red_[i] = table[4 * i + 2];
    for (int j = 0; j < i && !repeated_[i]; ++j) {
      repeated_[i] = red_[j] == red_[i] && green_[j] == green_[i] && blue_[j] == blue_[i];
    }
  }
  cubes_.assign(size_t{kCubesPerChannel} * kCubesPerChannel * kCubesPerChannel, nullptr);
}

PaletteMatcher::~PaletteMatcher() = default;

PaletteMatcher::Cube* PaletteMatcher::MakeCube(uint32_t cube) {
  if (pool_.empty() || poolUsed_ == kCubesPerChunk) {
    pool_.push_back(std::make_unique<Cube[]>(kCubesPerChunk));
    poolUsed_ = 0;
  }
  Cube* c = &pool_.back()[poolUsed_++];
  std::fill(std::begin(c->known), std::end(c->known), uint8_t{0});

  const int side = 1 << kCubeBits;
  const int redLo = static_cast<int>(cube >> 10) * side;
  const int greenLo = static_cast<int>((cube >> 5) & 31) * side;
  const int blueLo = static_cast<int>(cube & 31) * side;
  const int redHi = redLo + side - 1;
  const int greenHi = greenLo + side - 1;
  const int blueHi = blueLo + side - 1;

  // Every colour of the cube is within `bound` of some entry, so an entry whose nearest
  // approach to the cube is farther than that can never be chosen inside it. Entries at
  // exactly `bound` stay: they may tie, and ties go to the lower index.
  int near[256];
  int bound = 1 << 30;
  for (int i = 0; i < count_; ++i) {
    near[i] = NearDistance(red_[i], redLo, redHi) + NearDistance(green_[i], greenLo, greenHi) +
              NearDistance(blue_[i], blueLo, blueHi);
    const int far = FarDistance(red_[i], redLo, redHi) + FarDistance(green_[i], greenLo, greenHi) +
                    FarDistance(blue_[i], blueLo, blueHi);
    bound = std::min(bound, far);
  }
  uint16_t n = 0;
  for (int i = 0; i < count_; ++i) {
    if (near[i] <= bound && !repeated_[i]) c->candidates[n++] = static_cast<uint8_t>(i);
  }
  c->candidateCount = n;
  cubes_[cube] = c;
  return c;
}

uint8_t PaletteMatcher::Search(uint8_t red, uint8_t green, uint8_t blue) {
  if (count_ == 0) return 0;
  const uint32_t cube = (uint32_t{red} >> 3) << 10 | (uint32_t{green} >> 3) << 5 | blue >> 3;
  Cube* c = cubes_[cube];
  if (c == nullptr) c = MakeCube(cube);

  int best = c->candidates[0];
  int bestDistance = 1 << 30;
  for (uint16_t k = 0; k < c->candidateCount; ++k) {
    const int i = c->candidates[k];
    const int distance =
        std::abs(red - red_[i]) + std::abs(green - green_[i]) + std::abs(blue - blue_[i]);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
      if (distance == 0) break;
    }
  }
  const uint32_t at = (uint32_t{red} & 7) << 6 | (uint32_t{green} & 7) << 3 | (blue & 7u);
  c->answer[at] = static_cast<uint8_t>(best);
  c->known[at >> 3] = static_cast<uint8_t>(c->known[at >> 3] | 1u << (at & 7));
  return static_cast<uint8_t>(best);
}
