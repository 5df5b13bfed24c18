#include "app/MainFrame.h"

#include "resource.h"

bool CMainFrame::LoadFrame() {
  WNDCLASSEXW wc{};
  wc.style = CS_DBLCLKS;
  wc.hIcon = LoadIconW(Instance(), MAKEINTRESOURCEW(IDR_MAINFRAME));
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = kClassName;
  if (!RegisterWindowClass(wc)) return false;
  wchar_t title[64] = L"ZEPHIC";
  LoadStringW(Instance(), IDS_APP_TITLE, title, 64);
  return CreateWindowOfClass(kClassName, title, WS_OVERLAPPEDWINDOW, 0, 0, 0, 640, 480, nullptr,
                             nullptr) != nullptr;
}

bool CMainFrame::PreTranslateMessage(MSG&) { return false; }

LRESULT CMainFrame::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DESTROY: OnDestroy(); return 0;
    default: return DefaultHandling(message, wParam, lParam);
  }
}

void CMainFrame::OnDestroy() { PostQuitMessage(0); }
