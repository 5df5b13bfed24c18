#pragma once
// What --timings reports of a capture: the milliseconds of each stage, from the start of the
// process to the last file written.

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "capture/LiveWindowSource.h"

// The clock of --timings: milliseconds of each stage, in the order run.
class StageClock {
 public:
  StageClock() {
    QueryPerformanceFrequency(&frequency_);
    QueryPerformanceCounter(&last_);
  }
  static int64_t Now() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
  }
  // The time since the process was created; the loader and the C runtime are most of it.
  void AddStartup() {
    FILETIME created, exited, kernel, user, now;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return;
    GetSystemTimeAsFileTime(&now);
    const auto ticks = [](const FILETIME& t) {
      return (int64_t{t.dwHighDateTime} << 32) | t.dwLowDateTime;
    };
    stages_.push_back({"startup", double(ticks(now) - ticks(created)) / 1e4});
  }
  // Ends the stage that began at the previous mark.
  void Mark(const char* name) { MarkAt(name, Now()); }
  void MarkAt(const char* name, int64_t at) {
    stages_.push_back({name, Milliseconds(at - last_.QuadPart)});
    last_.QuadPart = at;
  }
  // Adds the time since the previous mark to `name`, for the stages run once per shot.
  void Add(const char* name) {
    const int64_t now = Now();
    const double ms = Milliseconds(now - last_.QuadPart);
    last_.QuadPart = now;
    for (auto& stage : stages_) {
      if (stage.name == name) {
        stage.milliseconds += ms;
        return;
      }
    }
    stages_.push_back({name, ms});
  }
  void Restart() { QueryPerformanceCounter(&last_); }
  std::string Text() const {
    std::string text;
    char line[64];
    for (const auto& stage : stages_) {
      snprintf(line, sizeof line, "%-8s %9.3f ms\n", stage.name.c_str(), stage.milliseconds);
      text += line;
    }
    return text;
  }

 private:
  double Milliseconds(int64_t ticks) const {
    return frequency_.QuadPart > 0 ? double(ticks) * 1000.0 / double(frequency_.QuadPart) : 0;
  }
  struct Stage {
    std::string name;
    double milliseconds;
  };
  LARGE_INTEGER frequency_{};
  LARGE_INTEGER last_{};
  std::vector<Stage> stages_;
};

// The live windows, noting when the first question is asked: the capture grabs the pixels
// first and then walks the controls, so that moment splits the two for --timings.
class FirstQueryMark final : public WindowSource {
 public:
  int64_t At() const { return at_; }
  WindowId DesktopWindow() const override { return Note().DesktopWindow(); }
  WindowId FirstChild(WindowId w) const override { return Note().FirstChild(w); }
  WindowId NextSibling(WindowId w) const override { return Note().NextSibling(w); }
  std::optional<std::u16string> Caption(WindowId w) const override { return Note().Caption(w); }
  std::optional<std::u16string> ClassName(WindowId w) const override { return Note().ClassName(w); }
  std::optional<uint32_t> Style(WindowId w) const override { return Note().Style(w); }
  std::optional<int32_t> ControlId(WindowId w) const override { return Note().ControlId(w); }
  int VisibleFlag(WindowId w) const override { return Note().VisibleFlag(w); }
  std::optional<bool> IsMinimized(WindowId w) const override { return Note().IsMinimized(w); }
  std::optional<Rect> WindowRect(WindowId w) const override { return Note().WindowRect(w); }
  std::optional<Rect> FrameBounds(WindowId w) const override { return Note().FrameBounds(w); }

 private:
  const WindowSource& Note() const {
    if (at_ == 0) at_ = StageClock::Now();
    return live_;
  }
  LiveWindowSource live_;
  mutable int64_t at_ = 0;
};
