// Marks on the control selected in the tree: the commands of Image > Marks and of the tree's
// context menu. The marks live in the document beside the picture; the view shows them.
#include "app/MainFrame.h"

#include <commctrl.h>

#include <cstring>

#include "resource.h"
#include "ui/Handles.h"
#include "ui/ResourceLanguage.h"

std::optional<uint32_t> CMainFrame::SelectedControl() const {
  if (!m_document.HasPicture()) return std::nullopt;
  return m_wndTree.GetCaretItemData();
}

bool CMainFrame::MarkSelectedControl(MarkKind kind) {
  const std::optional<uint32_t> control = SelectedControl();
  if (!control) return false;
  const MarkTarget target{LookupControlRect(m_document.Snapshot(), *control),
                          static_cast<int32_t>(*control)};
  if (target.rect.IsEmpty()) return false;
  if (kind == MarkKind::kSpotlight) {
    // One spotlight over all the controls it was asked for: they stay lit together.
    std::vector<Mark> marks = m_document.Marks();
    for (Mark& mark : marks) {
      if (mark.kind != MarkKind::kSpotlight) continue;
      mark.targets.push_back(target);
      m_document.SetMarks(std::move(marks));
      ShowMarks();
      return true;
    }
  }
  Mark mark = DefaultMark(kind);
  mark.targets.push_back(target);
  m_document.AddMark(std::move(mark));
  ShowMarks();
  return true;
}

void CMainFrame::OnRemoveControlMarks() {
  if (const std::optional<uint32_t> control = SelectedControl()) {
    if (m_document.RemoveMarksOf(static_cast<int32_t>(*control))) ShowMarks();
  }
}

void CMainFrame::OnRemoveAllMarks() {
  if (!m_document.HasMarks()) return;
  m_document.ClearMarks();
  ShowMarks();
}

void CMainFrame::ShowMarks() {
  if (m_view.HasWindow()) InvalidateRect(m_view.hwnd(), nullptr, FALSE);
}

void CMainFrame::OnTreeContextMenu(int x, int y) {
  HWND tree = m_wndTree.hwnd();
  POINT at{x, y};
  if (x == -1 && y == -1) {
    // From the keyboard: at the selected item.
    RECT item{};
    HTREEITEM caret = TreeView_GetSelection(tree);
    if (caret == nullptr) return;
    // TVM_GETITEMRECT takes the item in the rectangle it fills.
    static_assert(sizeof(HTREEITEM) <= sizeof(RECT));
    std::memcpy(&item, &caret, sizeof(caret));
    if (SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&item)) == 0) return;
    at = POINT{item.left, item.bottom};
    ClientToScreen(tree, &at);
  } else {
    // The menu is about the item under the pointer: it becomes the selected control.
    TVHITTESTINFO hit{};
    hit.pt = at;
    ScreenToClient(tree, &hit.pt);
    HTREEITEM item = TreeView_HitTest(tree, &hit);
    if (item == nullptr || (hit.flags & TVHT_ONITEM) == 0) return;
    m_wndTree.SelectItem(item);
  }
  MenuHandle menu(LoadResMenu(IDR_TREE_MENU));
  if (!menu) return;
  HMENU popup = GetSubMenu(menu.get(), 0);
  OnInitMenuPopup(popup);
  const UINT command = static_cast<UINT>(
      TrackPopupMenu(popup, TPM_LEFTBUTTON | TPM_RETURNCMD, at.x, at.y, 0, hwnd(), nullptr));
  if (command != 0) ExecuteCommand(command);
}
