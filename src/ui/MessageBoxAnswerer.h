#pragma once
// Test support: answers the message boxes the test's thread shows with OK, from a worker
// thread, and keeps their texts, so that a command that reports something can run in a test.

#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ui/ModalTestDriver.h"

class MessageBoxAnswerer {
 public:
  MessageBoxAnswerer() : uiThread_(GetCurrentThreadId()), worker_([this] { Run(); }) {}
  ~MessageBoxAnswerer() {
    stop_ = true;
    worker_.join();
  }
  MessageBoxAnswerer(const MessageBoxAnswerer&) = delete;
  MessageBoxAnswerer& operator=(const MessageBoxAnswerer&) = delete;

  // The texts of the boxes answered so far, in order.
  std::vector<std::wstring> Texts() {
    std::lock_guard<std::mutex> lock(mutex_);
    return texts_;
  }

 private:
  void Run() {
    while (!stop_) {
      HWND box = FindThreadDialog(uiThread_, [](HWND) { return true; });
      if (box == nullptr) {
        Sleep(20);
        continue;
      }
      // The text of a message box is the static control 0xFFFF.
      wchar_t text[1024] = L"";
      GetDlgItemTextW(box, 0xFFFF, text, 1024);
      {
        std::lock_guard<std::mutex> lock(mutex_);
        texts_.push_back(text);
      }
      PostMessageW(box, WM_COMMAND, IDOK, 0);
      for (int i = 0; i < 200 && IsWindow(box) && IsWindowVisible(box); ++i) Sleep(10);
    }
  }

  DWORD uiThread_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<std::wstring> texts_;
  std::thread worker_;
};
