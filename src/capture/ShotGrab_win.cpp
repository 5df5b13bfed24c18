#include "capture/ShotGrab.h"

#include <dwmapi.h>

#include <algorithm>
#include <optional>
#include <span>
#include <utility>

#include "capture/ControlItemText.h"
#include "capture/ControlKind.h"
#include "capture/Grab.h"
#include "capture/ScreenArea.h"
#include "capture/ShotArea.h"
#include "capture/TargetWindow.h"
#include "geometry/Rect_win.h"
#include "geometry/ScreenGeometry.h"
#include "ui/DeviceContext.h"

namespace {

// Two grabs this far apart must agree: long enough for a repaint in progress to show, short
// enough that a hundred shots stay within seconds.
constexpr DWORD kStableGapMilliseconds = 20;
constexpr DWORD kCaretSampleMilliseconds = 10;
constexpr DWORD kLastIdleMilliseconds = 500;
constexpr UINT kMenuGetHandle = 0x01E1;  // MN_GETHMENU

std::u16string ClassOf(HWND window) {
  wchar_t name[260] = {};
  const int length = GetClassNameW(window, name, 260);
  return std::u16string(reinterpret_cast<const char16_t*>(name), size_t(std::max(length, 0)));
}

std::u16string CaptionOf(HWND window) {
  wchar_t text[260] = {};
  DWORD_PTR length = 0;
  // Asked with a timeout: a hung program must not hang the shot.
  if (!SendMessageTimeoutW(window, WM_GETTEXT, 260, reinterpret_cast<LPARAM>(text),
                           SMTO_ABORTIFHUNG, 500, &length)) {
    length = 0;
  }
  return std::u16string(reinterpret_cast<const char16_t*>(text), std::min<size_t>(length, 259));
}

bool IsPopupClass(const std::u16string& className) {
  return className == u"#32768" || className == u"ComboLBox" || className == u"tooltips_class32";
}

bool OwnedBy(HWND window, HWND owner) {
  for (HWND w = GetWindow(window, GW_OWNER); w != nullptr; w = GetWindow(w, GW_OWNER)) {
    if (w == owner) return true;
  }
  return false;
}

DWORD ProcessOf(HWND window) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  return process;
}

bool Cloaked(HWND window) {
  DWORD cloaked = 0;
  return SUCCEEDED(DwmGetWindowAttribute(window, DWMWA_CLOAKED, &cloaked, sizeof(cloaked))) &&
         cloaked != 0;
}

// A pop-up of the target's program: a menu, a drop-down list, a tooltip, or a window it owns.
bool IsOwnPopup(HWND window, HWND target, DWORD targetProcess) {
  if (window == target || ProcessOf(window) != targetProcess) return false;
  return IsPopupClass(ClassOf(window)) || OwnedBy(window, target);
}

// "&Options...\tCtrl+O" as the menu shows it: "Options...\tCtrl+O".
std::u16string WithoutMnemonics(const std::u16string& text) {
  std::u16string shown;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'&' && i + 1 < text.size()) ++i;
    shown += text[i];
  }
  return shown;
}

// The items of an open menu where the system tells them (MN_GETHMENU answered, the rectangles
// known to this process).
std::vector<PopupItem> MenuItems(HWND menuWindow) {
  std::vector<PopupItem> items;
  DWORD_PTR answer = 0;
  if (!SendMessageTimeoutW(menuWindow, kMenuGetHandle, 0, 0, SMTO_ABORTIFHUNG, 500, &answer) ||
      answer == 0) {
    return items;
  }
  HMENU menu = reinterpret_cast<HMENU>(answer);
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    MENUITEMINFOW info{sizeof(info)};
    info.fMask = MIIM_FTYPE;
    if (!GetMenuItemInfoW(menu, UINT(i), TRUE, &info) || (info.fType & MFT_SEPARATOR) != 0) {
      continue;
    }
    RECT rect{};
    if (!GetMenuItemRect(nullptr, menu, UINT(i), &rect)) continue;
    wchar_t text[260] = {};
    const int length = GetMenuStringW(menu, UINT(i), text, 260, MF_BYPOSITION);
    items.push_back(PopupItem{
        RectOf(rect), WithoutMnemonics(std::u16string(reinterpret_cast<const char16_t*>(text),
                                                      size_t(std::max(length, 0))))});
  }
  return items;
}

// The target's visible pop-ups that touch it, directly or through one another.
std::vector<HWND> FindPopups(HWND target, const Rect& bounds) {
  const DWORD process = ProcessOf(target);
  std::vector<HWND> candidates;
  std::vector<Rect> rects;
  for (HWND w = GetTopWindow(nullptr); w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) {
    if (!IsWindowVisible(w) || IsIconic(w) || !IsOwnPopup(w, target, process)) continue;
    RECT r{};
    if (!GetWindowRect(w, &r)) continue;
    candidates.push_back(w);
    rects.push_back(RectOf(r));
  }
  std::vector<HWND> popups;
  for (size_t i : TouchingPopups(bounds, rects)) popups.push_back(candidates[i]);
  return popups;
}

// The windows above the target that lie over `area` and are not the target's own, topmost
// first, with their rectangles.
std::vector<std::pair<HWND, Rect>> FindCovering(HWND target, const Rect& area,
                                                const std::vector<HWND>& ignored) {
  const DWORD process = ProcessOf(target);
  std::vector<StackedWindow> above;
  std::vector<HWND> handles;
  for (HWND w = GetTopWindow(nullptr); w != nullptr && w != target; w = GetWindow(w, GW_HWNDNEXT)) {
    RECT r{};
    if (!GetWindowRect(w, &r)) continue;
    StackedWindow s;
    s.window = static_cast<WindowId>(reinterpret_cast<uintptr_t>(w));
    s.rect = RectOf(GetFrameBounds(w));
    s.visible = IsWindowVisible(w) && !Cloaked(w);
    s.minimized = IsIconic(w) != FALSE;
    s.own = std::find(ignored.begin(), ignored.end(), w) != ignored.end() ||
            IsOwnPopup(w, target, process);
    above.push_back(s);
    handles.push_back(w);
  }
  std::vector<std::pair<HWND, Rect>> covering;
  std::span<const StackedWindow> rest(above);
  size_t offset = 0;
  while (const std::optional<size_t> next = FindCoveringWindow(rest, area)) {
    covering.emplace_back(handles[offset + *next], rest[*next].rect);
    offset += *next + 1;
    rest = rest.subspan(*next + 1);
  }
  return covering;
}

// The bitmap's pixels as 32-bit values, rows top first.
std::vector<uint32_t> PixelsOf(HBITMAP bitmap, int32_t width, int32_t height) {
  std::vector<uint32_t> pixels(size_t(width) * size_t(height));
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB};
  WindowDc screen(nullptr);
  if (!screen || GetDIBits(screen.get(), bitmap, 0, UINT(height), pixels.data(), &info,
                           DIB_RGB_COLORS) != height) {
    pixels.clear();
  }
  return pixels;
}

// What the screen shows in `rect` right now.
std::vector<uint32_t> ScreenPixels(const Rect& rect) {
  GdiBitmap bitmap;
  GdiPalette palette;
  if (!GrabScreenRect(rect, bitmap, palette, 0)) return {};
  return PixelsOf(bitmap.get(), int32_t(rect.Width()), int32_t(rect.Height()));
}

// The caret's rectangle with a column of its surroundings either side, as it looks between
// two blinks; nothing when there is no blinking caret in `area`.
struct CaretFreeArea {
  Rect rect;  // screen coordinates, the inner columns only
  std::vector<uint32_t> pixels;
};

std::optional<CaretFreeArea> ReadCaretFreeArea(HWND target, const Rect& area, DWORD deadline) {
  GUITHREADINFO gui{sizeof(gui)};
  const DWORD thread = GetWindowThreadProcessId(target, nullptr);
  // A caret of this thread does not blink while the thread waits here.
  if (thread == GetCurrentThreadId()) return std::nullopt;
  if (!GetGUIThreadInfo(thread, &gui) || gui.hwndCaret == nullptr) return std::nullopt;
  RECT caret = gui.rcCaret;
  MapWindowPoints(gui.hwndCaret, HWND_DESKTOP, reinterpret_cast<POINT*>(&caret), 2);
  const Rect inner = RectOf(caret);
  const Rect sampled{inner.left - 1, inner.top, inner.right + 1, inner.bottom};
  if (inner.IsEmpty() || IntersectRects(sampled, area) != sampled) return std::nullopt;
  const UINT blink = GetCaretBlinkTime();
  if (blink == 0 || blink == INFINITE || blink > 5000) return std::nullopt;
  const int32_t width = int32_t(sampled.Width()), height = int32_t(sampled.Height());
  const std::vector<uint32_t> first = ScreenPixels(sampled);
  if (first.empty()) return std::nullopt;
  // Both looks show within two blinks; a caret that stays as it is does not blink now.
  const DWORD until = GetTickCount() + 2 * blink + 100;
  std::vector<uint32_t> second;
  while (RemainingUntil(until) > 0 && RemainingUntil(deadline) > 0) {
    Sleep(kCaretSampleMilliseconds);
    second = ScreenPixels(sampled);
    if (!second.empty() && second != first) break;
  }
  if (second.empty() || second == first) return std::nullopt;
  const std::vector<uint32_t>& free =
      CaretFreeLook(first, second, width, height) == 0 ? first : second;
  CaretFreeArea result{inner, {}};
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 1; x + 1 < width; ++x) result.pixels.push_back(free[size_t(y * width + x)]);
  }
  return result;
}

// Puts the caret-free pixels into the picture of `area`.
void PatchCaret(HBITMAP bitmap, const Rect& area, const CaretFreeArea& caret) {
  MemoryDc memDC(CreateCompatibleDC(nullptr));
  if (!memDC) return;
  SelectGuard select(memDC.get(), bitmap);
  const int32_t width = int32_t(caret.rect.Width()), height = int32_t(caret.rect.Height());
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB};
  SetDIBitsToDevice(memDC.get(), caret.rect.left - area.left, caret.rect.top - area.top,
                    DWORD(width), DWORD(height), 0, 0, 0, UINT(height), caret.pixels.data(), &info,
                    DIB_RGB_COLORS);
}

// The window's own rendering of itself (PrintWindow) in place of a grab of the screen where
// other windows cover it, taken only when it shows exactly what the screen shows wherever
// nothing covers the window: some systems render other programs' windows black or not at all.
bool PrintedInstead(HWND target, const Rect& area,
                    const std::vector<std::pair<HWND, Rect>>& covering, ShotPicture& shot) {
  constexpr UINT kRenderFullContent = 2;  // PW_RENDERFULLCONTENT
  RECT windowRect{};
  if (!GetWindowRect(target, &windowRect) || RectOf(windowRect) != area) return false;
  const int32_t width = int32_t(area.Width()), height = int32_t(area.Height());
  ShotPicture onScreen;
  if (!GrabWindow(target, onScreen.bitmap, onScreen.palette, 0)) return false;
  WindowDc screen(nullptr);
  if (!screen) return false;
  GdiBitmap printed(CreateCompatibleBitmap(screen.get(), width, height));
  MemoryDc memDC(CreateCompatibleDC(screen.get()));
  if (!printed || !memDC) return false;
  {
    SelectGuard select(memDC.get(), printed.get());
    if (!PrintWindow(target, memDC.get(), kRenderFullContent)) return false;
  }
  std::vector<Rect> covered;
  for (const auto& [window, rect] : covering) {
    covered.push_back(ScreenToPicture(IntersectRects(rect, area), area));
  }
  if (!AgreeOutside(PixelsOf(onScreen.bitmap.get(), width, height),
                    PixelsOf(printed.get(), width, height), width, height, covered)) {
    return false;
  }
  shot.bitmap = std::move(printed);
  shot.palette = std::move(onScreen.palette);
  shot.area = area;
  return true;
}

bool Fail(ShotOutcome& outcome, ShotProblem problem) {
  outcome.problem = problem;
  return false;
}

void Activate(HWND target, ShotActivation activation) {
  const bool foreground = GetForegroundWindow() == target;
  if (activation == ShotActivation::kActive && !foreground) BringToFront(target, true);
  if (activation == ShotActivation::kInactive && foreground) {
    // The desktop takes the activation, so no other program's window is drawn active instead.
    const HWND shell = GetShellWindow();
    SetForegroundWindow(shell != nullptr ? shell : GetDesktopWindow());
  }
}

}  // namespace

bool GrabShot(HWND target, bool drawCursor, const ShotRules& rules, ShotPicture& shot,
              ShotOutcome& outcome) {
  shot = ShotPicture{};
  outcome = ShotOutcome{};
  const DWORD deadline = GetTickCount() + rules.timeoutMilliseconds;
  if (!IsWindow(target)) return Fail(outcome, ShotProblem::kGrabFailed);
  Activate(target, rules.activation);
  if (!WaitUntilIdle(target, RemainingUntil(deadline))) return Fail(outcome, ShotProblem::kNotIdle);

  const Rect screen = GrabClip(RectOf(GetScreenArea()));
  std::vector<HWND> popups;
  Rect area;
  const auto measure = [&] {
    const Rect bounds = RectOf(GetFrameBounds(target));
    popups = rules.popups ? FindPopups(target, bounds) : std::vector<HWND>{};
    area = bounds;
    for (HWND p : popups) {
      RECT r{};
      if (GetWindowRect(p, &r)) area = UnionOfRects(area, RectOf(r));
    }
    area = IntersectRects(area, screen);
  };
  measure();
  if (area.IsEmpty()) return Fail(outcome, ShotProblem::kGrabFailed);
  if (!FindCovering(target, area, rules.ignored).empty()) {
    // Raised (and activated only as the rule says), then given time to paint what was hidden.
    BringToFront(target, rules.activation == ShotActivation::kActive);
    if (!WaitUntilIdle(target, RemainingUntil(deadline), 8)) {
      return Fail(outcome, ShotProblem::kNotIdle);
    }
    measure();
    const std::vector<std::pair<HWND, Rect>> still = FindCovering(target, area, rules.ignored);
    if (!still.empty()) {
      if (popups.empty() && PrintedInstead(target, area, still, shot)) return true;
      outcome.covering = ControlItemText(CaptionOf(still[0].first), ClassOf(still[0].first));
      return Fail(outcome, ShotProblem::kCovered);
    }
  }

  const std::optional<CaretFreeArea> caret =
      rules.hideCaret ? ReadCaretFreeArea(target, area, deadline) : std::nullopt;
  const int32_t width = int32_t(area.Width()), height = int32_t(area.Height());
  const auto grab = [&](ShotPicture& into) {
    const bool done = popups.empty()
                          ? GrabWindow(target, into.bitmap, into.palette, drawCursor ? 1 : 0)
                          : GrabScreenRect(area, into.bitmap, into.palette, drawCursor ? 1 : 0);
    if (done && caret) PatchCaret(into.bitmap.get(), area, *caret);
    return done;
  };
  ShotPicture previous;
  if (!grab(previous)) return Fail(outcome, ShotProblem::kGrabFailed);
  std::vector<uint32_t> before = PixelsOf(previous.bitmap.get(), width, height);
  while (true) {
    Sleep(kStableGapMilliseconds);
    // Past the deadline the last pair of grabs still gets made, to name what kept changing.
    if (!WaitUntilIdle(target, RemainingUntil(deadline) + kLastIdleMilliseconds)) {
      return Fail(outcome, ShotProblem::kNotIdle);
    }
    ShotPicture next;
    if (!grab(next)) return Fail(outcome, ShotProblem::kGrabFailed);
    std::vector<uint32_t> after = PixelsOf(next.bitmap.get(), width, height);
    if (!after.empty() && after == before) {
      shot = std::move(next);
      break;
    }
    if (RemainingUntil(deadline) == 0) {
      outcome.changing = DifferenceBounds(before, after, width, height);
      return Fail(outcome, ShotProblem::kNotStable);
    }
    before = std::move(after);
  }
  shot.area = area;
  for (HWND p : popups) {
    RECT r{};
    if (!GetWindowRect(p, &r)) continue;
    PopupEntry entry{RectOf(r), CaptionOf(p), ClassOf(p), CTLKIND_WINDOW, {}};
    const DWORD style = static_cast<DWORD>(GetWindowLongW(p, GWL_STYLE));
    entry.kind = ControlKindOf(entry.className, style, false);
    if (entry.className == u"#32768") entry.items = MenuItems(p);
    shot.popups.push_back(std::move(entry));
  }
  return true;
}
