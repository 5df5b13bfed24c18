#include "image/PixelMapping.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

// The mapping of a source of w x h pixels, or a failure for an unknown transform.
struct Named {
  const char* name;
  int angle;  // 0 mirror, 1 flip, else a rotation angle
};

bool MappingOf(const Named& n, int32_t w, int32_t h, PixelMapping& m) {
  if (n.angle == 0) return m = MirrorMapping(w, h), true;
  if (n.angle == 1) return m = FlipMapping(w, h), true;
  return RotationMapping(w, h, n.angle, m);
}

}  // namespace

TEST(PixelMapping, CornersOfEachTransform) {
  // Source 3 x 2. Corners of the result and the source pixel each comes from.
  struct Case {
    Named transform;
    int32_t width, height;  // of the result
    Point topLeft, topRight, bottomLeft;
  };
  const Case cases[] = {
      {{"mirror", 0}, 3, 2, {2, 0}, {0, 0}, {2, 1}},
      {{"flip", 1}, 3, 2, {0, 1}, {2, 1}, {0, 0}},
      // Clockwise: the source's bottom-left comes to the top-left; its top-left to the top-right.
      {{"clockwise", -90}, 2, 3, {0, 1}, {0, 0}, {2, 1}},
      // Counter-clockwise: the source's top-right comes to the top-left; its top-left to the
      // bottom-left.
      {{"counter-clockwise", 90}, 2, 3, {2, 0}, {2, 1}, {0, 0}},
      {{"half turn", 180}, 3, 2, {2, 1}, {0, 1}, {2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.transform.name);
    PixelMapping m;
    ASSERT_TRUE(MappingOf(c.transform, 3, 2, m));
    EXPECT_EQ(m.width, c.width);
    EXPECT_EQ(m.height, c.height);
    EXPECT_EQ(m.SourceOf(0, 0), c.topLeft);
    EXPECT_EQ(m.SourceOf(c.width - 1, 0), c.topRight);
    EXPECT_EQ(m.SourceOf(0, c.height - 1), c.bottomLeft);
  }
  PixelMapping m;
  EXPECT_FALSE(RotationMapping(3, 2, 45, m));
  EXPECT_FALSE(RotationMapping(3, 2, 270, m));
  EXPECT_FALSE(RotationMapping(3, 2, 0, m));
}

TEST(PixelMapping, EachIsAOneToOneMapOntoTheSource) {
  const Named transforms[] = {{"mirror", 0}, {"flip", 1}, {"cw", -90}, {"ccw", 90}, {"half", 180}};
  for (const Named& t : transforms) {
    for (auto [w, h] : {std::pair{1, 1}, std::pair{1, 5}, std::pair{7, 1}, std::pair{4, 9}}) {
      SCOPED_TRACE(testing::Message() << t.name << " " << w << " x " << h);
      PixelMapping m;
      ASSERT_TRUE(MappingOf(t, w, h, m));
      ASSERT_EQ(int64_t{m.width} * m.height, int64_t{w} * h);
      std::set<std::pair<int32_t, int32_t>> seen;
      for (int32_t y = 0; y < m.height; ++y) {
        for (int32_t x = 0; x < m.width; ++x) {
          const Point s = m.SourceOf(x, y);
          ASSERT_TRUE(s.x >= 0 && s.x < w && s.y >= 0 && s.y < h) << x << "," << y;
          seen.insert({s.x, s.y});
        }
      }
      EXPECT_EQ(seen.size(), size_t(w) * size_t(h));
    }
  }
}

TEST(PixelMapping, TurnsAndMirrorsComposeBackToTheIdentity) {
  // Applying mapping b after mapping a: result pixel p comes from a.SourceOf(b.SourceOf(p)).
  const int32_t w = 5, h = 3;
  PixelMapping cw, ccw, half;
  ASSERT_TRUE(RotationMapping(w, h, -90, cw));
  PixelMapping cwOfTurned, ccwOfTurned;
  ASSERT_TRUE(RotationMapping(h, w, -90, cwOfTurned));
  ASSERT_TRUE(RotationMapping(h, w, 90, ccwOfTurned));
  ASSERT_TRUE(RotationMapping(w, h, 180, half));
  const PixelMapping mirror = MirrorMapping(w, h);
  const PixelMapping flip = FlipMapping(w, h);
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      const Point p{x, y};
      EXPECT_EQ(cw.SourceOf(ccwOfTurned.SourceOf(x, y).x, ccwOfTurned.SourceOf(x, y).y), p);
      const Point twice = cwOfTurned.SourceOf(x, y);  // two clockwise turns are a half turn
      EXPECT_EQ(cw.SourceOf(twice.x, twice.y), half.SourceOf(x, y));
      const Point m = mirror.SourceOf(x, y);
      EXPECT_EQ(mirror.SourceOf(m.x, m.y), p);
      const Point f = flip.SourceOf(x, y);
      EXPECT_EQ(flip.SourceOf(f.x, f.y), p);
      const Point mf = mirror.SourceOf(f.x, f.y);  // mirror and flip make a half turn
      EXPECT_EQ(mf, half.SourceOf(x, y));
    }
  }
}
