#pragma once
// Choosing a capture target by a text a script can hold (SEL): "desktop", an exact title,
// "title~PART" (a part of the title), "class=NAME", "pid=N" or "hwnd=0xHEX". Selectors are
// matched against the windows the capture dialog would list, so a script reaches exactly what a
// user could choose.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "capture/WindowSource.h"
#include "geometry/Rect.h"

// What a listing shows of one capture target.
struct WindowFacts {
  WindowId window = kNoWindow;
  bool desktop = false;
  std::u16string title;      // the caption as the window has it (empty when untitled)
  std::u16string className;  // as the system reports it
  uint32_t processId = 0;
  Rect rect;  // frame bounds in screen coordinates
};

struct WindowSelector {
  enum class Kind { kDesktop, kTitle, kTitlePart, kClass, kProcess, kHandle };
  Kind kind = Kind::kTitle;
  std::u16string text;  // kTitle, kTitlePart, kClass
  uint64_t number = 0;  // kProcess, kHandle
};

// Nullopt for an empty selector, an empty part or class name, or a process id or handle that is
// not a number ("pid=" decimal up to 2^32 - 1, "hwnd=" hexadecimal with or without 0x, up to 64
// bits).
std::optional<WindowSelector> ParseWindowSelector(std::u16string_view text);

// Indices of the matching windows, in list order. Titles match exactly, parts regardless of the
// case of ASCII letters, class names whole and regardless of ASCII case (as the system compares
// them). Only "desktop", "class=" and "hwnd=" can match the desktop entry.
std::vector<size_t> MatchWindows(const WindowSelector& selector,
                                 std::span<const WindowFacts> windows);
