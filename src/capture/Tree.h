#pragma once
// The control tree, the left pane of the main window: one tree-view item per recorded
// control, nested like the windows, each showing the picture of its kind and carrying the
// index of its rectangle in the control snapshot.
//
// The parent of the tree (the splitter, or any host) hands the tree's WM_NOTIFY back with
// SubclassedControl::ReflectNotify. Every change of the selected item, for whatever reason,
// posts UWM_SELCHANGE (0, 0) to the top-level window; the receiver reads the current item
// itself, since the tree may have moved on by the time the message arrives.

#include <windows.h>

#include <commctrl.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "capture/ControlKind.h"
#include "capture/ControlSnapshot.h"
#include "ui/Handles.h"
#include "ui/SubclassedControl.h"

// Posted to the tree's top-level window, wParam 0, lParam 0, on every selection change; the
// frame derives the picture view's shown area again (it also sends it to itself when the
// picture's orientation changes).
constexpr UINT UWM_SELCHANGE = WM_USER + 1000;

class CTree : public SubclassedControl {
 public:
  CTree() = default;
  ~CTree() override;

  // Creates the tree-view control as child `id` of `parent`, with the control-kind pictures.
  // False only when the control cannot be made.
  bool Create(HWND parent, const RECT& rect, UINT id);

  // Replaces all items with those of `snapshot` (in its order, under its parents), expands
  // them all, then selects the root and scrolls it to the top. False, leaving the items as
  // they were, for a snapshot whose parents do not precede their children; false with an empty
  // tree when the control runs out of memory half-way.
  bool FillFromSnapshot(const ControlSnapshot& snapshot);

  // Replaces all items with one root (item data 0) that is neither selected nor expanded: the
  // stand-in control of a pasted, opened or dropped picture.
  bool SetSingleRoot(std::u16string_view text, ControlKind kind);

  void DeleteAll();

  // Shows the control-kind pictures drawn for `dpi` and indents for it (creation, and a move
  // to a monitor of another DPI). Without its pictures the tree still works.
  void ApplyDpi(int dpi);
  HIMAGELIST ImageList() const { return m_imageList.get(); }

  // The item data of the selected (caret) item; nullopt when nothing is selected.
  std::optional<uint32_t> GetCaretItemData() const;

  // Makes the item for snapshot entry `entry` (or `item`) the caret item. Selecting the item
  // that is already selected changes nothing and posts nothing. False when there is no such
  // item.
  bool SelectItemWithData(uint32_t entry);
  bool SelectItem(HTREEITEM item);

  // Expands every item that has children, parents before their children.
  void ExpandAllItems();

  HTREEITEM RootItem() const;
  // The item after `item` in depth-first preorder; null after the last.
  HTREEITEM NextItemPreorder(HTREEITEM item) const;

  bool OnReflectedNotify(const NMHDR& header, LRESULT& result) override;

 private:
  HTREEITEM GetNextItem(HTREEITEM item, UINT relation) const;
  HTREEITEM InsertItem(HTREEITEM parent, HTREEITEM after, std::u16string_view text,
                       ControlKind kind, uint32_t data);

  ImageListHandle m_imageList;
  // The item of each entry: item n carries item data n.
  std::vector<HTREEITEM> m_items;
};
