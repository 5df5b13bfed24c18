// Every kernel against the plain implementation of ReferenceKernels.cpp, on seeded random
// pictures of every format, widths 1..9 and a few sizes that cross the transforms' tiles; the
// entry points that write into a caller's destination give the same bytes.

#include "image/ReferenceKernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "image/ColorConvert.h"
#include "image/DibDestination.h"
#include "image/IndexedConvert.h"
#include "image/PopularityPalette.h"
#include "image/RandomPictures.h"
#include "image/ToneTransform.h"
#include "image/Transform.h"

namespace {

// Whole blocks, header and table included; names the first differing byte.
void ExpectSameBlock(const PackedDib& got, const PackedDib& want, const char* what) {
  SCOPED_TRACE(what);
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    ASSERT_EQ(got.data()[i], want.data()[i]) << "first difference at byte " << i;
  }
}

// A destination that, like a DIB section, holds the rows apart from the header: memory full of
// other bytes, with guard bytes after the rows.
class RowsApart : public DibDestination {
 public:
  uint8_t* RowsFor(const uint8_t* head, const DibLayout& layout) override {
    ++calls_;
    head_.assign(head, head + layout.pixelOffset);
    rows_.assign(layout.imageBytes, 0xA5);
    rows_.resize(layout.imageBytes + kGuard, 0xCD);
    return rows_.data();
  }
  // Head and rows as one block; fails the test when the kernel wrote past the rows or asked
  // for memory more than once.
  PackedDib Block() const {
    EXPECT_EQ(calls_, 1);
    for (size_t i = rows_.size() - kGuard; i < rows_.size(); ++i) {
      EXPECT_EQ(rows_[i], 0xCD) << "written past the rows";
    }
    PackedDib block;
    block.Allocate(head_.size() + rows_.size() - kGuard, false);
    std::copy(head_.begin(), head_.end(), block.data());
    std::copy(rows_.begin(), rows_.end() - kGuard, block.data() + head_.size());
    return block;
  }

 private:
  static constexpr size_t kGuard = 16;
  int calls_ = 0;
  std::vector<uint8_t> head_, rows_;
};

// The destination entry point `run` gives `want` byte for byte: into rows held apart, and into
// a block of the result's size left from earlier work, whose memory it keeps.
template <typename Run>
void ExpectSameInDestinations(const PackedDib& want, Run run, const char* what) {
  SCOPED_TRACE(what);
  RowsApart apart;
  ASSERT_TRUE(run(static_cast<DibDestination&>(apart)));
  ExpectSameBlock(apart.Block(), want, "rows apart");
  PackedDib reused;
  ASSERT_TRUE(reused.Allocate(want.size(), false));
  std::fill(reused.data(), reused.data() + reused.size(), uint8_t{0x5A});
  const uint8_t* memory = reused.data();
  DibBlockDestination block(reused);
  ASSERT_TRUE(run(static_cast<DibDestination&>(block)));
  EXPECT_EQ(reused.data(), memory) << "the block of the right size is written in place";
  ExpectSameBlock(reused, want, "reused block");
}

PackedDib Copy(const PackedDib& dib) {
  PackedDib copy;
  copy.Assign(dib.data(), dib.size());
  return copy;
}

struct Size {
  int32_t width, height;
};

std::vector<Size> Sizes() {
  std::vector<Size> sizes;
  for (int32_t w = 1; w <= 9; ++w) {
    for (int32_t h : {1, 2, -3}) sizes.push_back({w, h});
  }
  for (Size s : {Size{130, 70}, Size{67, -65}, Size{13, 129}, Size{200, 3}}) sizes.push_back(s);
  // Quarter turns go along runs of up to 512 (4-byte pixels) or 4096 (3-byte) result columns,
  // that is source rows: heights just past those, odd and not a multiple of four.
  for (Size s : {Size{6, 515}, Size{5, -4099}}) sizes.push_back(s);
  return sizes;
}

void CheckEveryKernel(const PackedDib& picture) {
  PackedDib got, want;

  ASSERT_TRUE(reference::To24Bits(picture, want));
  ASSERT_TRUE(DibTo24Bits(picture, got, nullptr));
  ExpectSameBlock(got, want, "to 24 bits");
  ExpectSameInDestinations(
      want, [&](DibDestination& d) { return DibTo24Bits(picture, d, nullptr); }, "to 24 bits");

  for (bool copying : {false, true}) {
    SCOPED_TRACE(copying ? "into a new block" : "in place");
    PackedDib grey = Copy(picture), negative = Copy(picture);
    PackedDib wantGrey = Copy(picture), wantNegative = Copy(picture);
    ASSERT_TRUE(reference::Greyscale(wantGrey));
    ASSERT_TRUE(reference::Negative(wantNegative));
    if (copying) {
      ASSERT_TRUE(DibGreyscale(picture, grey, nullptr));
      ASSERT_TRUE(DibNegative(picture, negative, nullptr));
    } else {
      ASSERT_TRUE(DibGreyscale(grey, nullptr));
      ASSERT_TRUE(DibNegative(negative, nullptr));
    }
    ExpectSameBlock(grey, wantGrey, "greyscale");
    ExpectSameBlock(negative, wantNegative, "negative");
    if (copying) {
      ExpectSameInDestinations(
          wantGrey, [&](DibDestination& d) { return DibGreyscale(picture, d, nullptr); },
          "greyscale");
      ExpectSameInDestinations(
          wantNegative, [&](DibDestination& d) { return DibNegative(picture, d, nullptr); },
          "negative");
    }
  }

  ASSERT_TRUE(reference::Mirror(picture, want));
  ASSERT_TRUE(DibMirror(picture, got, nullptr));
  ExpectSameBlock(got, want, "mirror");
  ExpectSameInDestinations(
      want, [&](DibDestination& d) { return DibMirror(picture, d, nullptr); }, "mirror");
  ASSERT_TRUE(reference::Flip(picture, want));
  ASSERT_TRUE(DibFlip(picture, got, nullptr));
  ExpectSameBlock(got, want, "flip");
  ExpectSameInDestinations(
      want, [&](DibDestination& d) { return DibFlip(picture, d, nullptr); }, "flip");
  for (int angle : {-90, 90, 180}) {
    SCOPED_TRACE(testing::Message() << "angle " << angle);
    ASSERT_TRUE(reference::Rotate(picture, angle, want));
    ASSERT_TRUE(DibRotate(picture, angle, got, nullptr));
    ExpectSameBlock(got, want, "rotate");
    ExpectSameInDestinations(
        want, [&](DibDestination& d) { return DibRotate(picture, angle, d, nullptr); }, "rotate");
  }
}

void CheckReductions(std::mt19937& rng, const PackedDib& picture24) {
  PackedDib got, want;
  for (int bits : {16, 24, 32}) {
    SCOPED_TRACE(testing::Message() << "to " << bits << " bits");
    ASSERT_TRUE(reference::ToDirect(picture24, bits, want));
    ASSERT_TRUE(DibToDirect(picture24, got, bits, nullptr));
    ExpectSameBlock(got, want, "direct");
    ExpectSameInDestinations(
        want, [&](DibDestination& d) { return DibToDirect(picture24, d, bits, nullptr); },
        "direct");
  }
  for (int count : {2, 16, 256}) {
    std::vector<uint8_t> table, wantTable;
    ASSERT_TRUE(reference::PopularityPalette(picture24, count, wantTable));
    ASSERT_TRUE(DibPopularityPalette(picture24, table, count, nullptr));
    EXPECT_EQ(table, wantTable) << count << " entries";
  }
  for (int bits : {1, 4, 8}) {
    const size_t entries = size_t{1} << bits;
    std::vector<std::vector<uint8_t>> palettes = {{}};  // popularity
    std::vector<uint8_t> random(4 * entries);
    for (uint8_t& b : random) b = EdgeyChannel(rng);
    palettes.push_back(random);
    if (bits == 1) palettes.emplace_back(MonochromePalette().begin(), MonochromePalette().end());
    if (bits == 4) palettes.emplace_back(Standard16Palette().begin(), Standard16Palette().end());
    for (const std::vector<uint8_t>& palette : palettes) {
      SCOPED_TRACE(testing::Message() << "to " << bits << " bits, palette " << palette.size() / 4
                                      << (palette.empty() ? " (popularity)" : ""));
      ASSERT_TRUE(reference::ToIndexed(picture24, palette, bits, want));
      ASSERT_TRUE(DibToIndexed(picture24, got, palette, bits, nullptr));
      ExpectSameBlock(got, want, "indexed");
      ExpectSameInDestinations(
          want,
          [&](DibDestination& d) { return DibToIndexed(picture24, d, palette, bits, nullptr); },
          "indexed");
    }
  }
}

}  // namespace

TEST(KernelsAgainstReference, EveryKernelEveryFormatAndSize) {
  std::mt19937 rng(20240611);
  for (const PictureFormat& format : AllPictureFormats()) {
    for (const Size size : Sizes()) {
      SCOPED_TRACE(testing::Message() << format.name << ", " << size.width << " x " << size.height);
      const PackedDib picture = MakeRandomPicture(rng, format, size.width, size.height);
      ASSERT_FALSE(picture.empty());
      CheckEveryKernel(picture);
      if (HasFatalFailure()) return;
    }
  }
  const PictureFormat rgb24{"24 bits", 24, kBiRgb, {}};
  for (const Size size : Sizes()) {
    SCOPED_TRACE(testing::Message() << "reductions, " << size.width << " x " << size.height);
    // Colours on bucket and cube edges (a third of them random), where ties are.
    const PackedDib picture = MakeRandomPicture(rng, rgb24, size.width, size.height, true);
    CheckReductions(rng, picture);
    if (HasFatalFailure()) return;
  }
}
