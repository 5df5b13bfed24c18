/*
 * Runs the preorder walk over a small tree kept as a table of links, where an item is a table
 * index and 0 ends a chain.
 */
#include "capture/TreePreorder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Items are numbered from 1; 0 is none.
struct Links {
  int firstChild = 0;
  int nextSibling = 0;
  int parent = 0;
};

}  // namespace

TEST(NextItemPreorder, DescendsThenMovesOnThenClimbs) {
  //   1
  //   +-- 2
  //   |   +-- 3
  //   |       +-- 4
  //   +-- 5
  //   +-- 6
  //       +-- 7
  std::vector<Links> links(8);
  // Each row gives first child, next sibling and parent. Row 0 is never looked up, because the
  // walk tests an item before it follows its links.
  links[1] = {2, 0, 0};
  links[2] = {3, 5, 1};
  links[3] = {4, 0, 2};
  links[4] = {0, 0, 3};
  links[5] = {0, 6, 1};
  links[6] = {7, 0, 1};
  links[7] = {0, 0, 6};
  auto next = [&](int item) {
    return NextItemPreorder(
        item, [&](int i) { return links[static_cast<size_t>(i)].firstChild; },
        [&](int i) { return links[static_cast<size_t>(i)].nextSibling; },
        [&](int i) { return links[static_cast<size_t>(i)].parent; });
  };

  std::vector<int> order;
  for (int item = 1; item != 0; item = next(item)) order.push_back(item);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(next(4), 5);  // climbs two levels
  EXPECT_EQ(next(0), 0);
}
