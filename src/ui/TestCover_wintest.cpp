// The cover window of ui/TestCover.h as a program of its own inside the Win32 test program.
#include "ui/TestCover.h"

#include <windows.h>

#include <cstdlib>
#include <string>

#include "ui/TestChildren.h"

namespace {

constexpr COLORREF kCoverColour = RGB(200, 30, 160);

LRESULT CALLBACK CoverProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ERASEBKGND) {
    RECT client{};
    GetClientRect(window, &client);
    HBRUSH brush = CreateSolidBrush(kCoverColour);  // owned-by: deleted right below
    FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
    DeleteObject(brush);
    return 1;
  }
  if (message == WM_TIMER) {
    // An animation: a band that moves every tick and changes colour every round.
    HDC dc = GetDC(window);
    static int step = 0;
    RECT band{(step % 10) * 8, 0, (step % 10) * 8 + 8, 20};
    FillRect(dc, &band, GetSysColorBrush((step++ / 10) % 2 != 0 ? COLOR_WINDOW : COLOR_HIGHLIGHT));
    ReleaseDC(window, dc);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// --cover X Y W H LIFETIME_MS TOPMOST ANIMATED TITLE
int CoverMain(int argc, char** argv) {
  if (argc < 10) return 1;
  std::wstring title;
  for (const char* c = argv[9]; *c != 0; ++c) title += wchar_t(static_cast<unsigned char>(*c));
  WNDCLASSW wc{};
  wc.lpfnWndProc = CoverProcedure;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = kTestCoverClass;
  RegisterClassW(&wc);
  const bool topmost = std::atoi(argv[7]) != 0;
  HWND window = CreateWindowExW(topmost ? WS_EX_TOPMOST : 0, wc.lpszClassName, title.c_str(),
                                WS_POPUP | WS_VISIBLE, std::atoi(argv[2]), std::atoi(argv[3]),
                                std::atoi(argv[4]), std::atoi(argv[5]), nullptr, nullptr,
                                wc.hInstance, nullptr);
  if (window == nullptr) return 2;
  if (std::atoi(argv[8]) != 0) SetTimer(window, 1, 15, nullptr);
  PumpWhileWindowLives(window, DWORD(std::atoi(argv[6])));
  DestroyWindow(window);
  return 0;
}

const TestChildRegistration kCover("--cover", CoverMain);

}  // namespace
