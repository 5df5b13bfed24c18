#include "capture/ControlPicking.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Node {
  int32_t parent;
  Rect rect;
};

// A snapshot whose items are `nodes` in preorder, each with its own entry.
ControlSnapshot SnapshotOf(const std::vector<Node>& nodes) {
  ControlSnapshot snapshot;
  for (const Node& node : nodes) {
    const uint32_t entry = static_cast<uint32_t>(snapshot.items.size());
    snapshot.items.push_back(ControlItem{node.parent, u"", CTLKIND_STATIC, entry});
    snapshot.controlRects.push_back(node.rect);
  }
  return snapshot;
}

}  // namespace

TEST(SmallestControlAt, PicksTheSmallestControlWithInclusiveEdges) {
  const ControlSnapshot snapshot = SnapshotOf({
      {-1, {0, 0, 100, 100}},   // 0 root
      {0, {10, 10, 50, 50}},    // 1 A, area 1600
      {1, {20, 20, 30, 30}},    // 2 A's child, area 100
      {0, {50, 10, 80, 50}},    // 3 B, area 1200, shares the edge x = 50 with A
      {0, {60, 60, 70, 70}},    // 4 C, area 100
      {0, {60, 60, 70, 70}},    // 5 D, same as C but lower in z-order
      {0, {80, 80, 80, 80}},    // 6 zero area
      {0, {-10, -10, 5, 5}},    // 7 sticks out above and left of the root
  });
  struct Case {
    int32_t x;
    int32_t y;
    std::optional<size_t> expected;
  };
  const Case cases[] = {
      {95, 95, 0},             // covered by the root only
      {100, 100, 0},           // the right and bottom edges count as inside
      {0, 0, 7},               // the root's corner also lies in the smaller control 7
      {101, 50, std::nullopt}, // outside everything
      {50, 30, 3},             // on the common edge: the smaller neighbour
      {25, 25, 2},
      {30, 30, 2},             // a corner of the innermost control
      {15, 15, 1},
      {65, 65, 4},             // equal areas: the one met first
      {80, 80, 6},             // a zero-area control still wins
      {-5, -5, 7},             // negative coordinates compare signed
      {-11, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
    EXPECT_EQ(SmallestControlAt(snapshot, c.x, c.y), c.expected);
  }
}

TEST(SmallestControlAt, TiesGoToTheAncestorAndHugeAreasCompareUnsigned) {
  // An area of 2.5e9 does not fit a signed 32-bit value; it must still lose to 1.6e9.
  const ControlSnapshot huge = SnapshotOf({{-1, {0, 0, 50000, 50000}}, {0, {0, 0, 40000, 40000}}});
  EXPECT_EQ(SmallestControlAt(huge, 100, 100), std::optional<size_t>(1));

  const ControlSnapshot same = SnapshotOf({{-1, {0, 0, 10, 10}}, {0, {0, 0, 10, 10}}});
  EXPECT_EQ(SmallestControlAt(same, 5, 5), std::optional<size_t>(0));
}

TEST(SmallestControlAt, AnEmptySnapshotPicksNothing) {
  EXPECT_EQ(SmallestControlAt(ControlSnapshot{}, 0, 0), std::nullopt);
}
