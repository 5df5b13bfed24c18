// A window crowded with controls, for timing the command line on a large control tree:
//
//   zephic_grid_window TITLE COUNT LIFETIME_MS
//
// COUNT controls (buttons, labels and edit boxes in turn, captioned "C0", "C1", ...) fill a grid
// in a window at the top left of the screen, which closes after LIFETIME_MS.
#include <windows.h>

#include <cstdlib>
#include <string>

namespace {

constexpr int kColumns = 40;
constexpr int kCellWidth = 30;
constexpr int kCellHeight = 24;

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 4) return 1;
  const int count = _wtoi(argv[2]);
  if (count < 1 || count > 4000) return 1;
  const int rows = (count + kColumns - 1) / kColumns;

  WNDCLASSEXW wc{sizeof(wc)};
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = L"ZephicGridWindow";
  RegisterClassExW(&wc);
  RECT frame{0, 0, kColumns * kCellWidth, rows * kCellHeight};
  AdjustWindowRectEx(&frame, WS_POPUP | WS_BORDER, FALSE, 0);
  const HWND window = CreateWindowExW(0, wc.lpszClassName, argv[1], WS_POPUP | WS_BORDER, 0, 0,
                                      frame.right - frame.left, frame.bottom - frame.top, nullptr,
                                      nullptr, wc.hInstance, nullptr);
  if (window == nullptr) return 2;
  static constexpr const wchar_t* kClasses[] = {L"Button", L"Static", L"Edit"};
  for (int i = 0; i < count; ++i) {
    const std::wstring caption = L"C" + std::to_wstring(i);
    CreateWindowExW(0, kClasses[i % 3], caption.c_str(), WS_CHILD | WS_VISIBLE | WS_BORDER,
                    (i % kColumns) * kCellWidth, (i / kColumns) * kCellHeight, kCellWidth - 2,
                    kCellHeight - 2, window, nullptr, wc.hInstance, nullptr);
  }
  ShowWindow(window, SW_SHOWNOACTIVATE);
  UpdateWindow(window);

  const DWORD lifetime = static_cast<DWORD>(_wtoi(argv[3]));
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < lifetime) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
  DestroyWindow(window);
  return 0;
}
