#include "image/NearestColor.h"

#include <algorithm>
#include <cstdlib>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The distance of an absent table entry in one channel: three of them are more than any real
// distance (765).
constexpr uint16_t kAbsent = 300;

// A channel value for the padding after a cube's candidates: further from every colour than
// any real entry, and three such distances still fit 16 signed bits.
constexpr int16_t kFarValue = 2000;

#if defined(__SSE2__)
// |a - b| of 16-bit lanes.
inline __m128i AbsDiff(__m128i a, __m128i b) {
  const __m128i d = _mm_sub_epi16(a, b);
  return _mm_max_epi16(d, _mm_sub_epi16(_mm_setzero_si128(), d));
}

// The smallest of 8 lanes, in every lane.
inline __m128i LaneMin(__m128i v) {
  v = _mm_min_epi16(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2)));
  v = _mm_min_epi16(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 3, 0, 1)));
  return _mm_min_epi16(v, _mm_shufflelo_epi16(_mm_shufflehi_epi16(v, _MM_SHUFFLE(2, 3, 0, 1)),
                                              _MM_SHUFFLE(2, 3, 0, 1)));
}

// The position, among `padded` candidates (a multiple of 8) whose channel values are at
// red, green, blue, of the first one nearest to the colour. Lane j looks at candidates j,
// j + 8, ... in order and keeps the first of its nearest; then the nearest lanes give the
// lowest position.
int NearestCandidate(const int16_t* red, const int16_t* green, const int16_t* blue, size_t padded,
                     int r, int g, int b) {
  const __m128i rv = _mm_set1_epi16(static_cast<int16_t>(r));
  const __m128i gv = _mm_set1_epi16(static_cast<int16_t>(g));
  const __m128i bv = _mm_set1_epi16(static_cast<int16_t>(b));
  const __m128i eight = _mm_set1_epi16(8);
  __m128i position = _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7);
  __m128i bestDistance = _mm_set1_epi16(0x7FFF);
  __m128i bestPosition = _mm_setzero_si128();
  for (size_t k = 0; k < padded; k += 8) {
    const __m128i distance = _mm_add_epi16(
        _mm_add_epi16(AbsDiff(_mm_loadu_si128(reinterpret_cast<const __m128i*>(red + k)), rv),
                      AbsDiff(_mm_loadu_si128(reinterpret_cast<const __m128i*>(green + k)), gv)),
        AbsDiff(_mm_loadu_si128(reinterpret_cast<const __m128i*>(blue + k)), bv));
    const __m128i nearer = _mm_cmplt_epi16(distance, bestDistance);
    bestDistance = _mm_min_epi16(distance, bestDistance);
    bestPosition =
        _mm_or_si128(_mm_and_si128(nearer, position), _mm_andnot_si128(nearer, bestPosition));
    position = _mm_add_epi16(position, eight);
  }
  const __m128i nearest = _mm_cmpeq_epi16(bestDistance, LaneMin(bestDistance));
  const __m128i candidates = _mm_or_si128(_mm_and_si128(nearest, bestPosition),
                                          _mm_andnot_si128(nearest, _mm_set1_epi16(0x7FFF)));
  return _mm_cvtsi128_si32(LaneMin(candidates)) & 0xFFFF;
}
#endif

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
  nearTable_.assign(3 * 32 * 256, kAbsent);
  farTable_.assign(3 * 32 * 256, kAbsent);
  const int16_t* channels[3] = {red_, green_, blue_};
  for (int c = 0; c < 3; ++c) {
    for (int level = 0; level < 32; ++level) {
      const size_t row = size_t(c * 32 + level) * 256;
      for (int i = 0; i < count_; ++i) {
        const int v = channels[c][i];
        nearTable_[row + size_t(i)] =
            static_cast<uint16_t>(NearDistance(v, 8 * level, 8 * level + 7));
        farTable_[row + size_t(i)] =
            static_cast<uint16_t>(FarDistance(v, 8 * level, 8 * level + 7));
      }
    }
  }
  std::fill(std::begin(unvisited_.answer), std::end(unvisited_.answer), int16_t{-1});
  unvisited_.candidateCount = 0;
  cubes_.assign(size_t{kCubesPerChannel} * kCubesPerChannel * kCubesPerChannel, &unvisited_);
  wholeCube_.assign(cubes_.size(), -1);
}

PaletteMatcher::~PaletteMatcher() = default;

PaletteMatcher::Cube* PaletteMatcher::MakeCube(uint32_t cube) {
  if (pool_.empty() || poolUsed_ == kCubesPerChunk) {
    pool_.push_back(std::make_unique_for_overwrite<Cube[]>(kCubesPerChunk));
    poolUsed_ = 0;
  }
  Cube* c = &pool_.back()[poolUsed_++];
  std::fill(std::begin(c->answer), std::end(c->answer), int16_t{-1});

  const auto row = [&](const std::vector<uint16_t>& table, int channel, uint32_t level) {
    return table.data() + (size_t(channel) * 32 + level) * 256;
  };
  const uint32_t levels[3] = {cube >> 10, (cube >> 5) & 31, cube & 31};
  const uint16_t* nearR = row(nearTable_, 0, levels[0]);
  const uint16_t* nearG = row(nearTable_, 1, levels[1]);
  const uint16_t* nearB = row(nearTable_, 2, levels[2]);
  const uint16_t* farR = row(farTable_, 0, levels[0]);
  const uint16_t* farG = row(farTable_, 1, levels[1]);
  const uint16_t* farB = row(farTable_, 2, levels[2]);

  // Every colour of the cube is within `bound` of some entry, so an entry whose nearest
  // approach to the cube is farther than that can never be chosen inside it. Entries at
  // exactly `bound` stay: they may tie, and ties go to the lower index. (All 256 places are
  // walked, absent entries being far away, so that the loops have a fixed length.)
  uint16_t near[256];
  unsigned bound = 0xFFFF;
  for (int i = 0; i < 256; ++i) {
    near[i] = static_cast<uint16_t>(nearR[i] + nearG[i] + nearB[i]);
    bound = std::min(bound, unsigned(farR[i] + farG[i] + farB[i]));
  }
  uint16_t n = 0;
  for (int i = 0; i < count_; ++i) {
    if (near[i] <= bound && !repeated_[i]) c->candidates[n++] = static_cast<uint8_t>(i);
  }
  c->candidateCount = n;
  if (n == 1) wholeCube_[cube] = c->candidates[0];
  const size_t padded = (size_t{n} + 7) / 8 * 8;
  c->colourOffset = colours_.size();
  colours_.resize(colours_.size() + 3 * padded, kFarValue);
  int16_t* colours = colours_.data() + c->colourOffset;
  for (uint16_t k = 0; k < n; ++k) {
    colours[k] = red_[c->candidates[k]];
    colours[padded + k] = green_[c->candidates[k]];
    colours[2 * padded + k] = blue_[c->candidates[k]];
  }
  cubes_[cube] = c;
  return c;
}

uint8_t PaletteMatcher::Search(uint32_t cube, uint32_t place) {
  if (count_ == 0) return 0;
  const int red = static_cast<int>((cube >> 10) << 3 | place >> 6);
  const int green = static_cast<int>(((cube >> 5) & 31) << 3 | ((place >> 3) & 7));
  const int blue = static_cast<int>((cube & 31) << 3 | (place & 7));
  Cube* c = cubes_[cube];
  if (c == &unvisited_) c = MakeCube(cube);

#if defined(__SSE2__)
  const size_t padded = (size_t{c->candidateCount} + 7) / 8 * 8;
  const int16_t* colours = colours_.data() + c->colourOffset;
  const int best = c->candidates[NearestCandidate(colours, colours + padded, colours + 2 * padded,
                                                  padded, red, green, blue)];
#else
  // Candidates are in table order and only a strictly smaller distance replaces the best, so
  // the first of equals wins (an exact match among them too). Written without branches: which
  // candidate wins changes from colour to colour and would defeat the branch predictor.
  int best = c->candidates[0];
  int bestDistance = 1 << 30;
  for (uint16_t k = 0; k < c->candidateCount; ++k) {
    const int i = c->candidates[k];
    const int distance =
        std::abs(red - red_[i]) + std::abs(green - green_[i]) + std::abs(blue - blue_[i]);
    const bool nearer = distance < bestDistance;
    best = nearer ? i : best;
    bestDistance = nearer ? distance : bestDistance;
  }
#endif
  c->answer[place] = static_cast<int16_t>(best);
  return static_cast<uint8_t>(best);
}
