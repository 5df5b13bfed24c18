// Drives the running program's window as a user would, for the picture in the README:
//
//   zephic_demo_driver TITLE INDEX
//
// It runs the capture command, picks the window titled TITLE in the capture dialog with the
// method "at once" and without the cursor, presses OK, waits for the capture to fill the
// control tree and selects the tree's item INDEX (counted in the tree's order, the root 0, as
// the control maps number them), so the picture shows that control. Exit code 0 when the item
// is selected; 1 for wrong arguments; 2 when a window did not show in time.
#include <windows.h>

#include <commctrl.h>

#include <cstdlib>

#include "resource.h"

namespace {

constexpr DWORD kPatienceMs = 30000;

// Polls `found` until it returns a window or the patience runs out.
template <typename Find>
HWND WaitFor(Find found) {
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < kPatienceMs) {
    if (HWND window = found()) return window;
    Sleep(100);
  }
  return nullptr;
}

struct DialogSearch {
  DWORD process;
  HWND dialog;
};

BOOL CALLBACK FindDialogOfProcess(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<DialogSearch*>(data);
  wchar_t className[16] = {};
  GetClassNameW(window, className, 16);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process == search->process && IsWindowVisible(window) &&
      lstrcmpW(className, L"#32770") == 0 && GetDlgItem(window, IDC_WINDOW_LIST) != nullptr) {
    search->dialog = window;
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK FindTree(HWND window, LPARAM data) {
  wchar_t className[32] = {};
  GetClassNameW(window, className, 32);
  if (lstrcmpW(className, WC_TREEVIEWW) == 0) {
    *reinterpret_cast<HWND*>(data) = window;
    return FALSE;
  }
  return TRUE;
}

// The item after `item` in the tree's order: first child, else the next sibling of the
// nearest item that has one. Handles are plain values, so these questions cross processes.
HTREEITEM NextInOrder(HWND tree, HTREEITEM item) {
  const auto next = [tree](HTREEITEM from, WPARAM how) {
    return reinterpret_cast<HTREEITEM>(
        SendMessageW(tree, TVM_GETNEXTITEM, how, reinterpret_cast<LPARAM>(from)));
  };
  if (HTREEITEM child = next(item, TVGN_CHILD)) return child;
  for (HTREEITEM at = item; at != nullptr; at = next(at, TVGN_PARENT)) {
    if (HTREEITEM sibling = next(at, TVGN_NEXT)) return sibling;
  }
  return nullptr;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) return 1;
  const int wanted = _wtoi(argv[2]);
  const HWND frame = WaitFor([] { return FindWindowW(L"ZephicMainFrame", nullptr); });
  const HWND target = WaitFor([&] { return FindWindowW(nullptr, argv[1]); });
  if (frame == nullptr || target == nullptr) return 2;
  DWORD process = 0;
  GetWindowThreadProcessId(frame, &process);

  PostMessageW(frame, WM_COMMAND, ID_CAPTURE, 0);
  const HWND dialog = WaitFor([&] {
    DialogSearch search{process, nullptr};
    EnumWindows(FindDialogOfProcess, reinterpret_cast<LPARAM>(&search));
    return search.dialog;
  });
  if (dialog == nullptr) return 2;
  const HWND list = GetDlgItem(dialog, IDC_WINDOW_LIST);
  const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    if (reinterpret_cast<HWND>(SendMessageW(list, LB_GETITEMDATA, WPARAM(i), 0)) == target) {
      SendMessageW(list, LB_SETCURSEL, WPARAM(i), 0);
    }
  }
  SendMessageW(GetDlgItem(dialog, IDC_METHOD_NOW), BM_CLICK, 0, 0);
  SendMessageW(GetDlgItem(dialog, IDC_CAPTURE_MOUSE), BM_SETCHECK, BST_UNCHECKED, 0);
  PostMessageW(dialog, WM_COMMAND, IDOK, 0);

  // The capture fills the tree with the target's controls once the frame is back.
  HWND tree = nullptr;
  EnumChildWindows(frame, FindTree, reinterpret_cast<LPARAM>(&tree));
  if (tree == nullptr) return 2;
  const HWND filled = WaitFor([&]() -> HWND {
    const bool ready = !IsIconic(frame) && SendMessageW(tree, TVM_GETCOUNT, 0, 0) > wanted;
    return ready ? tree : nullptr;
  });
  if (filled == nullptr) return 2;
  HTREEITEM item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
  for (int i = 0; i < wanted && item != nullptr; ++i) item = NextInOrder(tree, item);
  if (item == nullptr) return 2;
  SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
  SetForegroundWindow(frame);
  return 0;
}
