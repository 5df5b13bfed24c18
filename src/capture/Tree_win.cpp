#include "capture/Tree.h"

#include <string>

#include "capture/TreePreorder.h"
#include "res/resource.h"
#include "ui/Dpi.h"
#include "ui/Window.h"

namespace {

constexpr ScaledArt kKindArt{IDB_CONTROL_KINDS, IDB_CONTROL_KINDS_150, IDB_CONTROL_KINDS_200, 16,
                             16};
constexpr COLORREF kKindImageMask = RGB(255, 0, 255);
constexpr int kIndent = 10;

// A snapshot the tree can show: a root first, and every other item under one met before it.
bool HasPreorderParents(const ControlSnapshot& snapshot) {
  const std::vector<ControlItem>& items = snapshot.items;
  if (items.empty() || items.front().parent != -1) return false;
  for (size_t i = 1; i < items.size(); ++i) {
    const int32_t parent = items[i].parent;
    if (parent < 0 || static_cast<size_t>(parent) >= i) return false;
  }
  return true;
}

}  // namespace

CTree::~CTree() {
  // The control goes before the image list it shows.
  if (HWND tree = hwnd()) {
    Unsubclass();
    DestroyWindow(tree);
  }
}

bool CTree::Create(HWND parent, const RECT& rect, UINT id) {
  if (hwnd() != nullptr) return false;
  // The selected item stays marked while the focus is elsewhere (after a capture, or when a
  // control is picked in the picture): it says which control the read-outs describe.
  constexpr DWORD kStyle =
      WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_SHOWSELALWAYS;
  HWND tree = CreateWindowExW(0, WC_TREEVIEWW, L"", kStyle, rect.left, rect.top,
                              rect.right - rect.left, rect.bottom - rect.top, parent,
                              reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                              Window::Instance(), nullptr);
  if (tree == nullptr) return false;
  if (!Subclass(tree)) {
    DestroyWindow(tree);
    return false;
  }
  ApplyDpi(WindowDpi(tree));
  return true;
}

void CTree::ApplyDpi(int dpi) {
  if (hwnd() == nullptr) return;
  const ArtChoice art = PickArt(kKindArt, dpi);
  ImageListHandle images(ImageList_LoadImageW(Window::Instance(), MAKEINTRESOURCEW(art.resourceId),
                                              art.cellWidth, 0, kKindImageMask, IMAGE_BITMAP, 0));
  if (images) ImageList_SetBkColor(images.get(), GetSysColor(COLOR_WINDOW));
  SendMessageW(hwnd(), TVM_SETINDENT, static_cast<WPARAM>(ScaleToDpi(kIndent, dpi)), 0);
  // The tree lets go of the old list before it is destroyed.
  SendMessageW(hwnd(), TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images.get()));
  m_imageList = std::move(images);
}

HTREEITEM CTree::InsertItem(HTREEITEM parent, HTREEITEM after, std::u16string_view text,
                            ControlKind kind, uint32_t data) {
  std::wstring itemText(text.begin(), text.end());
  TVINSERTSTRUCTW insert{};
  insert.hParent = parent;
  insert.hInsertAfter = after;
  insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
  insert.item.pszText = itemText.data();
  insert.item.iImage = ControlKindImage(kind);
  insert.item.iSelectedImage = insert.item.iImage;
  insert.item.lParam = static_cast<LPARAM>(data);
  return reinterpret_cast<HTREEITEM>(
      CallControlProcedure(TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
}

bool CTree::FillFromSnapshot(const ControlSnapshot& snapshot) {
  if (hwnd() == nullptr || !HasPreorderParents(snapshot)) return false;
  const std::vector<ControlItem>& items = snapshot.items;

  // Without redrawing and with each child placed after its known last sibling, the fill costs
  // the same per item however many items there are. The items go straight to the tree's own
  // procedure: no subclass handles them, and the chain would cost more than the tree's work.
  SendMessageW(hwnd(), WM_SETREDRAW, FALSE, 0);
  DeleteAll();
  std::vector<HTREEITEM> handles(items.size());
  std::vector<HTREEITEM> lastChild(items.size());
  bool complete = true;
  for (size_t i = 0; i < items.size(); ++i) {
    const ControlItem& item = items[i];
    const bool isRoot = i == 0;
    const size_t parent = isRoot ? 0 : static_cast<size_t>(item.parent);
    HTREEITEM after = isRoot || lastChild[parent] == nullptr ? TVI_LAST : lastChild[parent];
    handles[i] = InsertItem(isRoot ? TVI_ROOT : handles[parent], after, item.text, item.kind,
                            static_cast<uint32_t>(i));
    if (handles[i] == nullptr) {
      complete = false;
      break;
    }
    if (!isRoot) lastChild[parent] = handles[i];
  }
  if (complete) {
    m_items = std::move(handles);
    // The same expansion as ExpandAllItems (parents first), without walking the items.
    for (size_t i = 0; i < items.size(); ++i) {
      if (lastChild[i] != nullptr) {
        CallControlProcedure(TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(m_items[i]));
      }
    }
  } else {
    DeleteAll();
  }
  SendMessageW(hwnd(), WM_SETREDRAW, TRUE, 0);
  InvalidateRect(hwnd(), nullptr, TRUE);
  if (!complete) return false;

  SelectItem(m_items.front());
  SendMessageW(hwnd(), TVM_SELECTITEM, TVGN_FIRSTVISIBLE,
               reinterpret_cast<LPARAM>(m_items.front()));
  return true;
}

bool CTree::SetSingleRoot(std::u16string_view text, ControlKind kind) {
  if (hwnd() == nullptr) return false;
  DeleteAll();
  HTREEITEM root = InsertItem(TVI_ROOT, TVI_LAST, text, kind, 0);
  if (root == nullptr) return false;
  m_items.assign(1, root);
  return true;
}

void CTree::DeleteAll() {
  m_items.clear();
  if (hwnd() != nullptr) {
    CallControlProcedure(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
  }
}

std::optional<uint32_t> CTree::GetCaretItemData() const {
  HTREEITEM caret = GetNextItem(nullptr, TVGN_CARET);
  if (caret == nullptr) return std::nullopt;
  TVITEMW item{};
  item.mask = TVIF_PARAM | TVIF_HANDLE;
  item.hItem = caret;
  if (!SendMessageW(hwnd(), TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) {
    return std::nullopt;
  }
  return static_cast<uint32_t>(item.lParam);
}

bool CTree::SelectItemWithData(uint32_t entry) {
  if (entry >= m_items.size()) return false;
  return SelectItem(m_items[entry]);
}

bool CTree::SelectItem(HTREEITEM item) {
  if (hwnd() == nullptr || item == nullptr) return false;
  if (item == GetNextItem(nullptr, TVGN_CARET)) return true;
  return SendMessageW(hwnd(), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item)) != 0;
}

void CTree::ExpandAllItems() {
  for (HTREEITEM item = RootItem(); item != nullptr; item = NextItemPreorder(item)) {
    if (GetNextItem(item, TVGN_CHILD) != nullptr) {
      SendMessageW(hwnd(), TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
    }
  }
}

HTREEITEM CTree::RootItem() const {
  return GetNextItem(nullptr, TVGN_ROOT);
}

HTREEITEM CTree::NextItemPreorder(HTREEITEM item) const {
  return ::NextItemPreorder(
      item, [this](HTREEITEM at) { return GetNextItem(at, TVGN_CHILD); },
      [this](HTREEITEM at) { return GetNextItem(at, TVGN_NEXT); },
      [this](HTREEITEM at) { return GetNextItem(at, TVGN_PARENT); });
}

HTREEITEM CTree::GetNextItem(HTREEITEM item, UINT relation) const {
  if (hwnd() == nullptr) return nullptr;
  return reinterpret_cast<HTREEITEM>(
      SendMessageW(hwnd(), TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
}

bool CTree::OnReflectedNotify(const NMHDR& header, LRESULT& result) {
  if (header.code != TVN_SELCHANGEDW && header.code != TVN_SELCHANGEDA) return false;
  result = 0;
  // Posted, so that the receiver runs after the tree has finished its own selection work.
  PostMessageW(GetAncestor(hwnd(), GA_ROOT), UWM_SELCHANGE, 0, 0);
  return true;
}
