/*
 * Pins down DibNearestColor with cases worked out by hand, then uses that plain scan as the
 * reference for PaletteMatcher. The matcher drops entries per cube and remembers answers, and
 * neither may change an index, even among equal distances. Its tests therefore use palettes rich
 * in ties and duplicates, walk whole cubes colour by colour, and build the one situation where an
 * entry sits exactly on the pruning limit. The generators have fixed seeds, so a failing palette
 * comes up again on the next run.
 */
#include "image/NearestColor.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "image/ColorConvert.h"
#include "image/IndexedConvert.h"

namespace {

using Table = std::vector<uint8_t>;

// Takes red, green, blue and stores table order: {1, 2, 3} becomes the bytes 3, 2, 1, 0.
Table FromRgb(std::initializer_list<std::array<int, 3>> colours) {
  Table t;
  for (const auto& c : colours) {
    t.insert(t.end(), {uint8_t(c[2]), uint8_t(c[1]), uint8_t(c[0]), 0});
  }
  return t;
}

int Nearest(int r, int g, int b, const Table& t) {
  return DibNearestColor(uint8_t(r), uint8_t(g), uint8_t(b), t.data(), int(t.size() / 4));
}

}  // namespace

TEST(DibNearestColor, SmallestSumOfDifferencesFirstExactMatchFirstOfEquals) {
  const Table standard(Standard16Palette().begin(), Standard16Palette().end());
  const Table mono(MonochromePalette().begin(), MonochromePalette().end());
  // (15,15,15) is 15 away from both entry 0 and entry 2, so the lower index wins. (6,6,5) is 2
  // from entry 4 but 13 from entry 0, so a later entry can still win. Black stands at 1 and 3 to
  // show which exact match is returned.
  const Table ties = FromRgb({{10, 10, 10}, {0, 0, 0}, {20, 20, 20}, {0, 0, 0}, {5, 5, 5}});
  struct Case {
    const char* name;
    const Table& table;
    int r, g, b;
    int expected;
  };
  const Case cases[] = {
      {"pure red is entry 9", standard, 255, 0, 0, 9},
      {"(100,100,100): grey 84 beats black 300 and silver 276", standard, 100, 100, 100, 7},
      {"white", standard, 255, 255, 255, 15},
      {"silver exactly", standard, 192, 192, 192, 8},
      {"sum 382 is black", mono, 128, 127, 127, 0},
      {"sum 383 is white", mono, 128, 128, 127, 1},
      {"exact match: the first of two", ties, 0, 0, 0, 1},
      {"equal distances: the first one", ties, 15, 15, 15, 0},
      {"nearer later entry wins", ties, 6, 6, 5, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Nearest(c.r, c.g, c.b, c.table), c.expected);
  }
  // With no entries or no table the answer is index 0, before any entry is read.
  EXPECT_EQ(DibNearestColor(1, 2, 3, standard.data(), 0), 0);
  EXPECT_EQ(DibNearestColor(1, 2, 3, nullptr, 16), 0);
}

namespace {

// Palettes that make the cube pruning work for its exactness: many equal distances,
// duplicates, entries on cube edges, everything in one cube.
std::vector<std::pair<const char*, Table>> AdversarialPalettes(std::mt19937& rng) {
  // The palettes draw from one generator in turn, and the caller goes on drawing from it, so
  // adding or moving a random palette changes all that follows.
  std::vector<std::pair<const char*, Table>> palettes;
  // Fills a table with one call of `channel` per colour byte, keeping the low 8 bits, and leaves
  // each entry's fourth byte 0.
  const auto random = [&](size_t entries, auto channel) {
    Table t(4 * entries);
    for (size_t i = 0; i < t.size(); ++i) t[i] = i % 4 == 3 ? 0 : uint8_t(channel());
    return t;
  };
  palettes.emplace_back("black and white",
                        Table(MonochromePalette().begin(), MonochromePalette().end()));
  palettes.emplace_back("two equal entries", FromRgb({{40, 50, 60}, {40, 50, 60}}));
  // (1,1,1) is 3 away from both entries, and all three colours lie in the same cube.
  palettes.emplace_back("two entries a tie apart", FromRgb({{0, 0, 0}, {2, 2, 2}}));
  palettes.emplace_back("standard 16",
                        Table(Standard16Palette().begin(), Standard16Palette().end()));
  palettes.emplace_back("16 random", random(16, [&] { return rng(); }));
  palettes.emplace_back("16 on a lattice of step 2",
                        random(16, [&] { return 100 + 2 * (rng() % 3); }));
  palettes.emplace_back("16 copies of 3 colours", random(16, [&] { return 60 * (rng() % 3); }));
  palettes.emplace_back("256 random", random(256, [&] { return rng(); }));
  // Each channel is the first or last of a level's 8 values, such as 64 or 71, where the nearest
  // and farthest distances used for pruning change over.
  palettes.emplace_back("256 on cube edges",
                        random(256, [&] { return 8 * (rng() % 32) + 7 * (rng() % 2); }));
  palettes.emplace_back("256 inside one cube", random(256, [&] { return 64 + rng() % 8; }));
  // At least 246 of the entries repeat an earlier one; the matcher must leave them out without
  // shifting the indices of the rest.
  palettes.emplace_back("256 of 10 colours", [&] {
    const Table few = random(10, [&] { return rng(); });
    Table t(1024);
    for (size_t i = 0; i < 256; ++i) std::copy_n(&few[4 * (rng() % 10)], 4, &t[4 * i]);
    return t;
  }());
  palettes.emplace_back("256 symmetric pairs", [&] {
    Table t(1024);
    for (size_t i = 0; i < 256; i += 2) {
      // The centre is 28 to 227 and `d` at most 20, so centre plus or minus `d` stays within 8 to
      // 247 and never wraps. The two entries differ only in blue, which puts the centre colour `d`
      // away from both: a tie for the lower index unless another entry is nearer.
      const int c[3] = {int(rng() % 200) + 28, int(rng() % 200) + 28, int(rng() % 200) + 28};
      const int d = int(rng() % 20) + 1;
      for (int k = 0; k < 3; ++k) {
        t[4 * i + size_t(k)] = uint8_t(c[k] - (k == 0 ? d : 0));
        t[4 * (i + 1) + size_t(k)] = uint8_t(c[k] + (k == 0 ? d : 0));
      }
    }
    return t;
  }());
  palettes.emplace_back("256 popularity-like lattice", [&] {
    Table t(1024);
    for (size_t i = 0; i < t.size(); ++i) {
      const unsigned level = rng() % 32;
      // Gives 0, 8, 16 and so on up to 240, then 255 in place of 248, so nearly every value is the
      // lowest of its level.
      t[i] = i % 4 == 3 ? 0 : uint8_t(level == 31 ? 255 : level * 8);
    }
    return t;
  }());
  return palettes;
}

}  // namespace

TEST(PaletteMatcher, GivesDibNearestColorsAnswerForEveryColourTried) {
  std::mt19937 rng(99);
  for (const auto& [name, table] : AdversarialPalettes(rng)) {
    SCOPED_TRACE(name);
    const int count = int(table.size() / 4);
    PaletteMatcher matcher(table.data(), count);
    std::vector<std::array<int, 3>> colours;
    // A coarse grid over the whole colour space; the different starts keep the three channels from
    // moving through equal values.
    for (int r = 0; r < 256; r += 15) {
      for (int g = 2; g < 256; g += 15) {
        for (int b = 5; b < 256; b += 15) colours.push_back({r, g, b});
      }
    }
    for (int i = 0; i < count; ++i) {  // around every entry, where ties and exact hits are
      // The 27 steps run through -1, 0 and +1 in each channel: d = 13 is the entry itself, d = 5
      // is red + 1, green, blue - 1. Clamping keeps entries at 0 or 255 from wrapping to the other
      // end.
      for (int d = 0; d < 27; ++d) {
        const auto near = [&](int channel, int step) {
          return std::clamp(int(table[size_t(4 * i + channel)]) + step - 1, 0, 255);
        };
        colours.push_back({near(2, d % 3), near(1, d / 3 % 3), near(0, d / 9)});
      }
    }
    for (int i = 0; i < 5000; ++i)
      colours.push_back({int(rng() % 256), int(rng() % 256), int(rng() % 256)});
    // Mixes the cubes, so new ones are built between lookups in old ones. Their candidate colours
    // share one growing vector, and earlier cubes must still find theirs after it has moved.
    std::shuffle(colours.begin(), colours.end(), rng);
    std::vector<int> want;
    for (const auto& c : colours) want.push_back(Nearest(c[0], c[1], c[2], table));
    for (int pass = 0; pass < 2; ++pass) {  // the second pass is answered from memory
      for (size_t i = 0; i < colours.size(); ++i) {
        const auto& c = colours[i];
        const int got = matcher.IndexOf(uint8_t(c[0]), uint8_t(c[1]), uint8_t(c[2]));
        ASSERT_EQ(got, want[i]) << "pass " << pass << ", colour " << c[0] << "," << c[1] << ","
                                << c[2];
      }
    }
  }
}

TEST(PaletteMatcher, EveryColourOfACubeFullOfTies) {
  // Entries at the corners and centre of one 8x8x8 cube, twice over: every colour inside is
  // checked, so no pruning decision goes untried.
  Table table = FromRgb({{64, 64, 64},
                         {71, 71, 71},
                         {64, 71, 64},
                         {67, 68, 67},
                         {71, 64, 71},
                         {64, 64, 64},
                         {68, 67, 68},
                         {60, 75, 60}});
  table.insert(table.end(), table.begin(), table.end());
  PaletteMatcher matcher(table.data(), int(table.size() / 4));
  // 56 to 79 covers levels 7, 8 and 9 in each channel: the cube at 64 to 71 and the 26 around it,
  // where the same entries are pruned from outside.
  for (int r = 56; r < 80; ++r) {
    for (int g = 56; g < 80; ++g) {
      for (int b = 56; b < 80; ++b) {
        ASSERT_EQ(matcher.IndexOf(uint8_t(r), uint8_t(g), uint8_t(b)), Nearest(r, g, b, table))
            << r << "," << g << "," << b;
      }
    }
  }
  // A count of 0 answers 0 even with a table given, and no cube is built.
  PaletteMatcher empty(table.data(), 0);
  EXPECT_EQ(empty.IndexOf(1, 2, 3), 0);
}

TEST(PaletteMatcher, EntriesThatOnlyTieAtTheFarCornerOfACube) {
  // Entry 1 lies inside a cube; every colour of the cube is within its distance to the cube's
  // farthest corner. Entry 0 lies outside, exactly that far from the cube, at that corner: the
  // only colour where it counts is the corner, where it ties with entry 1 and wins by index.
  std::mt19937 rng(3);
  for (int trial = 0; trial < 200; ++trial) {
    SCOPED_TRACE(trial);
    int lo[3], inside[3], corner[3], outside[3];
    int far = 0;
    for (int k = 0; k < 3; ++k) {
      lo[k] = 8 * int(2 + rng() % 28);
      inside[k] = lo[k] + int(rng() % 8);
      // Picks the end of the level farther from the inside value: an offset of 5 is 5 from the low
      // end and 2 from the high one, an offset of 3 is 3 and 4. `far` adds up these larger
      // distances and so equals the matcher's bound for this cube.
      corner[k] = inside[k] - lo[k] >= 4 ? lo[k] : lo[k] + 7;
      far += std::abs(inside[k] - corner[k]);
    }
    // Step away from the corner, out of the cube, by `far` in all.
    int left = far;
    // Splits `far` at random over the channels, the last taking what is left. With lo 64
    // throughout and inside (69,66,64), the corner is (64,71,71) and far is 5 + 5 + 7 = 17; steps
    // of 4, 10 and 3 put the outside entry at (60,81,74), again 17 from the corner.
    for (int k = 0; k < 3; ++k) {
      const int step = k == 2 ? left : int(rng() % unsigned(left + 1));
      left -= step;
      outside[k] = corner[k] == lo[k] ? corner[k] - step : corner[k] + step;
    }
    // Steps can lead below 0 or above 255, as 239 + 21 = 260. Stored in a byte that would wrap to
    // 4 and spoil the distance, so such trials are passed over.
    if (*std::min_element(outside, outside + 3) < 0 ||
        *std::max_element(outside, outside + 3) > 255) {
      continue;
    }
    const Table table =
        FromRgb({{outside[0], outside[1], outside[2]}, {inside[0], inside[1], inside[2]}});
    PaletteMatcher matcher(table.data(), 2);
    // Entry 0 is the right answer only if pruning keeps entries at exactly the bound; dropping
    // them would give 1.
    EXPECT_EQ(matcher.IndexOf(uint8_t(corner[0]), uint8_t(corner[1]), uint8_t(corner[2])), 0);
    for (int i = 0; i < 512; ++i) {
      // `i` packs the three offsets as the matcher's place does, 3 bits each with red on top, so
      // all 512 colours of the cube are compared.
      const int r = lo[0] + (i >> 6), g = lo[1] + (i >> 3 & 7), b = lo[2] + (i & 7);
      ASSERT_EQ(matcher.IndexOf(uint8_t(r), uint8_t(g), uint8_t(b)), Nearest(r, g, b, table))
          << r << "," << g << "," << b;
    }
  }
}
