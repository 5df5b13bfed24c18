#pragma once
// Helpers for the Win32 tests: real windows with known pixels, message pumping, and reading
// pixels out of packed blocks whatever their depth.

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "image/Bytes.h"
#include "image/PackedDib.h"
#include "ui/Window.h"

// Dispatches the thread's messages for about `milliseconds`.
inline void PumpMessages(DWORD milliseconds = 50) {
  const DWORD start = GetTickCount();
  do {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    Sleep(5);
  } while (GetTickCount() - start < milliseconds);
}

// The colour of picture pixel (x, y) (counted from the top-left) of a block of any depth of
// the model, as 0x00BBGGRR. Channels of 16-bit pixels are widened by bit replication, which is
// what GDI shows on screen.
inline COLORREF BlockPixel(const PackedDib& dib, uint32_t x, uint32_t y) {
  DibLayout layout;
  if (!DibLayoutOf(dib, layout) || x >= uint32_t(layout.width) || y >= layout.height) {
    return CLR_INVALID;
  }
  const uint8_t* row = dib.data() + layout.pixelOffset + layout.MemoryRowOf(y) * layout.rowBytes;
  const uint8_t* table = dib.data() + kDibHeaderSize;
  auto fromTable = [&](uint32_t index) {
    const uint8_t* e = table + 4 * index;
    return RGB(e[2], e[1], e[0]);
  };
  auto fromMasks = [&](uint32_t value, uint32_t r, uint32_t g, uint32_t b) {
    auto channel = [value](uint32_t mask) -> uint32_t {
      if (mask == 0) return 0;
      int shift = 0;
      while (((mask >> shift) & 1) == 0) ++shift;
      int bits = 0;
      while (((mask >> (shift + bits)) & 1) != 0 && shift + bits < 32) ++bits;
      uint32_t v = (value & mask) >> shift;
      if (bits >= 8) return v >> (bits - 8);
      uint32_t wide = v << (8 - bits);
      return wide | (wide >> bits);
    };
    return RGB(channel(r), channel(g), channel(b));
  };
  switch (layout.bitCount) {
    case 1: return fromTable((row[x / 8] >> (7 - x % 8)) & 1);
    case 4: return fromTable((row[x / 2] >> (x % 2 ? 0 : 4)) & 15);
    case 8: return fromTable(row[x]);
    case 24: return RGB(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
    case 16: {
      const uint32_t v = LoadU16(row + 2 * x);
      if (layout.colorCount == 3) return fromMasks(v, LoadU32(table), LoadU32(table + 4), LoadU32(table + 8));
      return fromMasks(v, 0x7C00, 0x3E0, 0x1F);
    }
    case 32: {
      const uint32_t v = LoadU32(row + 4 * x);
      if (layout.colorCount == 3) return fromMasks(v, LoadU32(table), LoadU32(table + 4), LoadU32(table + 8));
      return fromMasks(v, 0xFF0000, 0xFF00, 0xFF);
    }
    default: return CLR_INVALID;
  }
}

// Puts the real pointer on `screen` and presses and releases the left button `count` times in
// one burst of input, so the presses come well within the double-click time; then dispatches
// what they cause. The input goes to whatever window is under the point.
inline void ClickAt(POINT screen, int count) {
  SetCursorPos(screen.x, screen.y);
  PumpMessages(50);
  std::vector<INPUT> inputs;
  for (int i = 0; i < count; ++i) {
    for (DWORD flag : {DWORD{MOUSEEVENTF_LEFTDOWN}, DWORD{MOUSEEVENTF_LEFTUP}}) {
      INPUT input{};
      input.type = INPUT_MOUSE;
      input.mi.dwFlags = flag;
      inputs.push_back(input);
    }
  }
  SendInput(UINT(inputs.size()), inputs.data(), sizeof(INPUT));
  PumpMessages(150);
}

// A top-level window whose client area is painted by a callback, for grabbing in tests.
inline std::wstring WindowText(HWND window) {
  wchar_t text[256] = L"";
  GetWindowTextW(window, text, 256);
  return text;
}

class PaintedTestWindow : public Window {
 public:
  using Painter = std::function<COLORREF(int x, int y)>;

  PaintedTestWindow(RECT bounds, DWORD style, Painter painter, const wchar_t* title = L"Test")
      : painter_(std::move(painter)) {
    WNDCLASSEXW wc{};
    wc.lpszClassName = L"ZephicPaintedTestWindow";
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    RegisterWindowClass(wc);
    CreateWindowOfClass(wc.lpszClassName, title, style, WS_EX_TOPMOST, bounds.left, bounds.top,
                        bounds.right - bounds.left, bounds.bottom - bounds.top, nullptr, nullptr);
    ShowWindow(hwnd(), SW_SHOWNOACTIVATE);
    UpdateWindow(hwnd());
    PumpMessages(150);
  }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_PAINT) {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd(), &ps);
      RECT client;
      GetClientRect(hwnd(), &client);
      for (int y = 0; y < client.bottom; ++y) {
        for (int x = 0; x < client.right; ++x) SetPixelV(dc, x, y, painter_(x, y));
      }
      EndPaint(hwnd(), &ps);
      return 0;
    }
    if (message == WM_ERASEBKGND) return 1;
    return Window::HandleMessage(message, wParam, lParam);
  }

 private:
  Painter painter_;
};

// The screen depth the suite runs on (the test script exports it for its non-default displays).
inline int ScreenDepth() {
  HDC screen = GetDC(nullptr);
  const int depth = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
  ReleaseDC(nullptr, screen);
  return depth;
}

inline std::vector<uint8_t> ReadFileBytes(const std::wstring& path) {
  std::vector<uint8_t> bytes;
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return bytes;
  LARGE_INTEGER size{};
  GetFileSizeEx(file, &size);
  bytes.resize(size_t(size.QuadPart));
  DWORD read = 0;
  if (!bytes.empty()) ReadFile(file, bytes.data(), DWORD(bytes.size()), &read, nullptr);
  bytes.resize(read);
  CloseHandle(file);
  return bytes;
}

inline bool WriteFileBytes(const std::wstring& path, const std::vector<uint8_t>& bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok = bytes.empty() || (WriteFile(file, bytes.data(), DWORD(bytes.size()), &written,
                                              nullptr) && written == bytes.size());
  CloseHandle(file);
  return ok;
}

// The names of the files and folders in `folder` ("." and ".." left out).
inline std::vector<std::wstring> FileNamesIn(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = data.cFileName;
    if (name != L"." && name != L"..") names.push_back(name);
  } while (FindNextFileW(find, &data));
  FindClose(find);
  return names;
}

inline std::wstring TempFilePath(const wchar_t* name) {
  wchar_t folder[MAX_PATH];
  GetTempPathW(MAX_PATH, folder);
  return std::wstring(folder) + name;
}
