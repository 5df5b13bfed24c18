#pragma once
// Depth-first preorder over any tree that can name an item's first child, next sibling and
// parent, such as the control tree's items.

// The item after `item` in preorder: its first child, else its next sibling, else the next
// sibling of the nearest ancestor that has one. Item{} (false in a condition) stands for none
// and is returned after the last item. Each accessor takes an item and returns an Item.
template <typename Item, typename FirstChildFn, typename NextSiblingFn, typename ParentFn>
Item NextItemPreorder(Item item, FirstChildFn firstChild, NextSiblingFn nextSibling,
                      ParentFn parent) {
  if (!item) return Item{};
  if (Item child = firstChild(item)) return child;
  for (Item at = item; at; at = parent(at)) {
    if (Item next = nextSibling(at)) return next;
  }
  return Item{};
}
