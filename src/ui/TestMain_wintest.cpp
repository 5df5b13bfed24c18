#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ui/ResourceLanguage.h"

namespace {

// Presses Ctrl+Alt+<key> with real input events. Hot keys react to input from another
// process the way they do to a user's keyboard, so tests start this program again for it.
int PressControlAltKey(WORD key) {
  const WORD keys[] = {VK_CONTROL, VK_MENU, key};
  std::vector<INPUT> inputs;
  for (WORD k : keys) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = k;
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyW(k, MAPVK_VK_TO_VSC));
    inputs.push_back(in);
  }
  for (int i = 2; i >= 0; --i) {
    INPUT in = inputs[size_t(i)];
    in.ki.dwFlags = KEYEVENTF_KEYUP;
    inputs.push_back(in);
  }
  return SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) == inputs.size()
             ? 0
             : 1;
}

// Holds the clipboard open for `milliseconds`, or until the event named `release` is set, the
// way clipboard managers and remote-desktop tools hold it. The event named `held` is set once
// the clipboard is open.
int HoldClipboard(DWORD milliseconds, const char* held, const char* release) {
  HANDLE heldEvent = OpenEventA(EVENT_MODIFY_STATE, FALSE, held);
  HANDLE releaseEvent = OpenEventA(SYNCHRONIZE, FALSE, release);
  int result = 1;
  if (heldEvent != nullptr && releaseEvent != nullptr && OpenClipboard(nullptr)) {
    SetEvent(heldEvent);
    WaitForSingleObject(releaseEvent, milliseconds);
    CloseClipboard();
    result = 0;
  }
  if (heldEvent != nullptr) CloseHandle(heldEvent);
  if (releaseEvent != nullptr) CloseHandle(releaseEvent);
  return result;
}

// Empties the clipboard and places the offers read from `file` (each a 32-bit format number, a
// 32-bit length and that many bytes), as a program that copies a picture does; sets the event
// named `placed`, then keeps its process until the event named `release` is set.
int OfferClipboard(const char* file, const char* placed, const char* release) {
  HANDLE placedEvent = OpenEventA(EVENT_MODIFY_STATE, FALSE, placed);
  HANDLE releaseEvent = OpenEventA(SYNCHRONIZE, FALSE, release);
  std::vector<uint8_t> bytes;
  if (FILE* in = std::fopen(file, "rb")) {
    uint8_t chunk[65536];
    for (size_t n; (n = std::fread(chunk, 1, sizeof(chunk), in)) > 0;) {
      bytes.insert(bytes.end(), chunk, chunk + n);
    }
    std::fclose(in);
  }
  int result = 1;
  if (placedEvent != nullptr && releaseEvent != nullptr && OpenClipboard(nullptr)) {
    result = EmptyClipboard() ? 0 : 1;
    for (size_t at = 0; result == 0 && bytes.size() - at >= 8;) {
      UINT format = 0;
      uint32_t length = 0;
      std::memcpy(&format, bytes.data() + at, 4);
      std::memcpy(&length, bytes.data() + at + 4, 4);
      at += 8;
      if (bytes.size() - at < length) {
        result = 1;
        break;
      }
      HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, length == 0 ? 1 : length);
      void* data = block != nullptr ? GlobalLock(block) : nullptr;
      if (data == nullptr) {
        result = 1;
        break;
      }
      std::memcpy(data, bytes.data() + at, length);
      GlobalUnlock(block);
      if (SetClipboardData(format, block) == nullptr) {
        GlobalFree(block);
        result = 1;
      }
      at += length;
    }
    CloseClipboard();
    SetEvent(placedEvent);
    if (result == 0) WaitForSingleObject(releaseEvent, 60000);
  }
  if (placedEvent != nullptr) CloseHandle(placedEvent);
  if (releaseEvent != nullptr) CloseHandle(releaseEvent);
  return result;
}

// Sends one message to a window, as another program (automation, accessibility tools) does.
// Arguments in hexadecimal.
int SendOneMessage(const char* window, const char* message, const char* wParam,
                   const char* lParam) {
  HWND target = reinterpret_cast<HWND>(static_cast<UINT_PTR>(std::strtoull(window, nullptr, 16)));
  if (!IsWindow(target)) return 2;
  SendMessageW(target, static_cast<UINT>(std::strtoul(message, nullptr, 16)),
               static_cast<WPARAM>(std::strtoull(wParam, nullptr, 16)),
               static_cast<LPARAM>(std::strtoll(lParam, nullptr, 16)));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--press-control-alt") == 0) {
    return PressControlAltKey(static_cast<WORD>(argv[2][0]));
  }
  if (argc == 5 && std::strcmp(argv[1], "--hold-clipboard") == 0) {
    return HoldClipboard(static_cast<DWORD>(std::strtoul(argv[2], nullptr, 10)), argv[3], argv[4]);
  }
  if (argc == 5 && std::strcmp(argv[1], "--offer-clipboard") == 0) {
    return OfferClipboard(argv[2], argv[3], argv[4]);
  }
  if (argc == 6 && std::strcmp(argv[1], "--send-message") == 0) {
    return SendOneMessage(argv[2], argv[3], argv[4], argv[5]);
  }
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES | ICC_BAR_CLASSES |
                                                      ICC_HOTKEY_CLASS | ICC_UPDOWN_CLASS |
                                                      ICC_PROGRESS_CLASS | ICC_TREEVIEW_CLASSES};
  InitCommonControlsEx(&controls);
  SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  // The tests compare the Japanese texts unless they choose English themselves.
  SetResourceLanguage(kJapaneseLanguageId);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
