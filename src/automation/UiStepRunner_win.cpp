/*
 * Carries out steps one at a time with real mouse and keyboard input. RunUiSteps makes a StepRun
 * for each step, and its Run picks the method for the step's kind. Steps that send input find
 * their window, bring it to the front, send the events in one batch and wait until the program is
 * idle. The helpers return nullopt to go on or a finished failure that the caller passes up. The
 * waits within a step share one deadline, so time spent finding a window is no longer there for
 * the rest.
 */
#include "automation/UiStepRunner.h"

#include <optional>

#include "automation/KeySequence.h"
#include "automation/TargetWindows.h"
#include "capture/ControlItemText.h"
#include "capture/ControlPath.h"
#include "capture/ControlSnapshot.h"
#include "capture/LiveWindowSource.h"
#include "capture/ScreenArea.h"
#include "capture/TargetWindow.h"
#include "capture/WindowSelector.h"
#include "resource.h"
#include "ui/ResourceLanguage.h"

namespace {

constexpr DWORD kPollMilliseconds = 30;

std::u16string Text(UINT id) {
  const std::wstring text = LoadResString(id);
  return std::u16string(text.begin(), text.end());
}

// Inserted text is not scanned again, so a "%1" inside a caption or selector stays as it is. A '%'
// at the very end of the pattern is copied like any other character.
std::u16string Fill(UINT id, std::u16string_view first, std::u16string_view second) {
  // %1 and %2 only, as the command line's messages have them.
  const std::u16string pattern = Text(id);
  std::u16string out;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == u'%' && i + 1 < pattern.size() &&
        (pattern[i + 1] == u'1' || pattern[i + 1] == u'2')) {
      out += pattern[i + 1] == u'1' ? first : second;
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

// A window as a message names it: "caption":class.
std::u16string WindowName(HWND window) {
  // Both buffers start zeroed, so a null window or a failed read leaves an empty string.
  wchar_t caption[260] = {};
  wchar_t className[260] = {};
  if (window != nullptr) {
    DWORD_PTR length = 0;
    // Asking with a time limit keeps a window that does not answer from blocking the message about
    // it.
    SendMessageTimeoutW(window, WM_GETTEXT, 260, reinterpret_cast<LPARAM>(caption),
                        SMTO_ABORTIFHUNG, 500, &length);
    GetClassNameW(window, className, 260);
  }
  const auto* c = reinterpret_cast<const char16_t*>(caption);
  const auto* k = reinterpret_cast<const char16_t*>(className);
  return ControlItemText(c, k);
}

// The run of a single step. It keeps a reference to the step, which must outlive it, and its time
// starts at construction, so Run is to be called straight away.
class StepRun {
 public:
  StepRun(const UiStep& step, size_t index, HWND target, uint32_t timeout)
      : step_(step), index_(index), target_(target), deadline_(GetTickCount() + timeout) {}

  UiRunResult Run();

 private:
  // People count steps from 1 while failedStep counts from 0: index 2 is named "3 (keys Alt+F)" in
  // the message.
  UiRunResult Fail(UiRunStatus status, UINT id, std::u16string_view detail = {}) const {
    const std::string number = std::to_string(index_ + 1);
    const std::u16string name =
        std::u16string(number.begin(), number.end()) + u" (" + DescribeUiStep(step_) + u")";
    return UiRunResult{status, index_, Fill(id, name, detail)};
  }
  UiRunResult Done() const { return UiRunResult{}; }

  // The windows `selector` matches, once at least `want` of them are there (1), or none are
  // (0), or the time is up.
  std::vector<HWND> WaitForWindows(const std::u16string& selector, bool present) const;
  // The window the step acts on: the target, or the one window its selector names.
  std::optional<UiRunResult> ActingWindow(HWND& window) const;
  // Where the step's control lies on the screen, or why not.
  std::optional<UiRunResult> ControlPoint(HWND window, POINT& point) const;
  std::optional<UiRunResult> SendEvents(HWND window, std::vector<INPUT>& inputs) const;
  // The rounds are handed on to WaitUntilIdle; SendEvents asks for more of them the more input it
  // has sent.
  std::optional<UiRunResult> Idle(HWND window, int rounds) const;

  UiRunResult Click();
  UiRunResult Keys();
  UiRunResult Type();
  UiRunResult Appear();
  UiRunResult Disappear();
  UiRunResult Close();
  UiRunResult Move();
  UiRunResult Restore();

  const UiStep& step_;
  size_t index_;
  HWND target_;
  DWORD deadline_;
};

std::vector<HWND> StepRun::WaitForWindows(const std::u16string& selector, bool present) const {
  const std::optional<WindowSelector> parsed = ParseWindowSelector(selector);
  // A selector that cannot be parsed will not match later either, so there is no waiting for it.
  if (!parsed) return {};
  while (true) {
    std::vector<HWND> found = FindWindowsBySelector(*parsed);
    // With `present` true this returns once something matches, with false once nothing does.
    if (found.empty() != present) return found;
    // The search comes before the clock, so even a timeout of zero looks once. When time is up the
    // list may still be the unwanted one, and callers have to check it again.
    if (RemainingUntil(deadline_) == 0) return found;
    Sleep(kPollMilliseconds);
  }
}

std::optional<UiRunResult> StepRun::ActingWindow(HWND& window) const {
  window = target_;
  if (step_.window.empty()) {
    if (!IsWindow(window)) return Fail(UiRunStatus::kFailed, IDS_STEP_WINDOW_GONE);
    return std::nullopt;
  }
  const std::vector<HWND> found = WaitForWindows(step_.window, true);
  // The wait ends at the first match, so two matching windows fail at once instead of being given
  // time to become one.
  if (found.size() != 1) {
    return Fail(UiRunStatus::kNotFound,
                found.empty() ? IDS_STEP_NO_WINDOW : IDS_STEP_SEVERAL_WINDOWS, step_.window);
  }
  window = found.front();
  return std::nullopt;
}

std::optional<UiRunResult> StepRun::Idle(HWND window, int rounds) const {
  // Input goes to the foreground window's thread, which may be another of the program's
  // windows than the one named (a dialog the first click opened); both are waited for.
  const HWND foreground = GetForegroundWindow();
  DWORD windowProcess = 0, foregroundProcess = 0;
  GetWindowThreadProcessId(window, &windowProcess);
  GetWindowThreadProcessId(foreground, &foregroundProcess);
  // The process ids are compared so that another program that happens to be in front is not waited
  // for.
  if (foreground != nullptr && foreground != window && foregroundProcess == windowProcess &&
      !WaitUntilIdle(foreground, RemainingUntil(deadline_), rounds)) {
    return Fail(UiRunStatus::kFailed, IDS_STEP_NOT_IDLE);
  }
  if (IsWindow(window) && !WaitUntilIdle(window, RemainingUntil(deadline_), rounds)) {
    // A window that closed because of the step has handled it.
    if (!IsWindow(window)) return std::nullopt;
    return Fail(UiRunStatus::kFailed, IDS_STEP_NOT_IDLE);
  }
  return std::nullopt;
}

std::optional<UiRunResult> StepRun::ControlPoint(HWND window, POINT& point) const {
  std::vector<uint32_t> named;
  ControlSnapshot snapshot;
  // A control that is still being made (a page shown by the click before) gets time to
  // appear.
  while (true) {
    LiveWindowSource windows;
    snapshot = RecordControls(windows, WindowIdOf(window), RectOf(GetScreenArea()));
    named = ResolveControlPath(snapshot, step_.text);
    // Several matches are waited out just like none, since the controls may still be changing. The
    // snapshot and the index kept here come from the same pass and must stay together.
    if (named.size() == 1 || RemainingUntil(deadline_) == 0) break;
    Sleep(kPollMilliseconds);
  }
  if (named.size() != 1) {
    return Fail(UiRunStatus::kNotFound,
                named.empty() ? IDS_STEP_NO_CONTROL : IDS_STEP_SEVERAL_CONTROLS, step_.text);
  }
  // The snapshot's rectangles are relative to the capture; taking its offset away gives screen
  // coordinates, which WindowFromPoint and SetCursorPos need.
  const Rect inCapture = LookupControlRect(snapshot, snapshot.items[named[0]].entry);
  const Rect onScreen =
      OffsetRectBy(inCapture, -snapshot.captureOffset.x, -snapshot.captureOffset.y);
  // An empty rectangle has no point to press, so the control counts as not found.
  if (onScreen.IsEmpty()) {
    return Fail(UiRunStatus::kNotFound, IDS_STEP_NO_CONTROL, step_.text);
  }
  if (step_.at) {
    // Summed in 64 bits, because an edge plus a large offset could overflow 32 bits before the
    // bounds are checked.
    const int64_t x = int64_t{onScreen.left} + step_.at->x;
    const int64_t y = int64_t{onScreen.top} + step_.at->y;
    // The right and bottom edges lie outside: a control from 100 to 180 takes offsets 0 to 79, and
    // 80 is refused.
    if (step_.at->x < 0 || step_.at->y < 0 || x >= onScreen.right || y >= onScreen.bottom) {
      const std::string at = std::to_string(step_.at->x) + "," + std::to_string(step_.at->y);
      return Fail(UiRunStatus::kFailed, IDS_STEP_POINT_OUTSIDE,
                  std::u16string(at.begin(), at.end()));
    }
    point = POINT{static_cast<LONG>(x), static_cast<LONG>(y)};
  } else {
    point = POINT{static_cast<LONG>(onScreen.left + onScreen.Width() / 2),
                  static_cast<LONG>(onScreen.top + onScreen.Height() / 2)};
  }
  return std::nullopt;
}

std::optional<UiRunResult> StepRun::SendEvents(HWND window, std::vector<INPUT>& inputs) const {
  // Keyboard input goes to whichever window is in front, so this has to come directly before
  // sending.
  if (!BringToFront(window, true)) return Fail(UiRunStatus::kFailed, IDS_STEP_NOT_IN_FRONT);
  const UINT sent = SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
  // SendInput returns how many events it inserted; a smaller number means that the system blocked
  // some of the input.
  if (sent != inputs.size()) return Fail(UiRunStatus::kFailed, IDS_STEP_INPUT_REFUSED);
  // A single click is 2 events and asks for 8 rounds; "Alt+F" is 4 events and asks for 12.
  return Idle(window, 2 * static_cast<int>(inputs.size()) + 4);
}

UiRunResult StepRun::Click() {
  HWND window = nullptr;
  if (auto failed = ActingWindow(window)) return *failed;
  if (!BringToFront(window, true)) return Fail(UiRunStatus::kFailed, IDS_STEP_NOT_IN_FRONT);
  // The control is located after this wait, so that its position is read once the window has dealt
  // with coming to the front.
  if (auto failed = Idle(window, 4)) return *failed;
  POINT point{};
  if (auto failed = ControlPoint(window, point)) return *failed;
  // The press must land on the window named, not on one lying over it.
  const HWND under = WindowFromPoint(point);
  const HWND underRoot = under != nullptr ? GetAncestor(under, GA_ROOT) : nullptr;
  // The point usually hits a child control, so the top-level ancestors are compared, not the
  // windows themselves.
  if (underRoot != GetAncestor(window, GA_ROOT)) {
    return Fail(UiRunStatus::kFailed, IDS_STEP_POINT_COVERED, WindowName(underRoot));
  }
  // The events below carry no coordinates; they act where the pointer stands, so it must be moved
  // first.
  if (!SetCursorPos(point.x, point.y)) return Fail(UiRunStatus::kFailed, IDS_STEP_INPUT_REFUSED);
  const bool right = step_.button == UiMouseButton::kRight;
  const int presses = step_.button == UiMouseButton::kDouble ? 2 : 1;
  std::vector<INPUT> inputs;
  for (int i = 0; i < presses; ++i) {
    // A double click becomes down, up, down, up in one batch, which SendInput does not let other
    // input interrupt.
    for (DWORD flag : {right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN,
                       right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP}) {
      INPUT in{};
      in.type = INPUT_MOUSE;
      in.mi.dwFlags = flag;
      inputs.push_back(in);
    }
  }
  if (auto failed = SendEvents(window, inputs)) return *failed;
  return Done();
}

UiRunResult StepRun::Keys() {
  // Parsed before the window is looked for, so bad key text fails without using up the timeout.
  const std::optional<std::vector<KeyEvent>> events = ParseKeys(step_.text);
  if (!events) return Fail(UiRunStatus::kFailed, IDS_STEP_BAD_KEYS, step_.text);
  HWND window = nullptr;
  if (auto failed = ActingWindow(window)) return *failed;
  std::vector<INPUT> inputs;
  for (const KeyEvent& e : *events) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = e.key;
    // Without the scan code some controls (the hot key control among them) read another key.
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyW(e.key, MAPVK_VK_TO_VSC));
    in.ki.dwFlags = (e.up ? KEYEVENTF_KEYUP : 0) | (e.extended ? KEYEVENTF_EXTENDEDKEY : 0);
    inputs.push_back(in);
  }
  if (auto failed = SendEvents(window, inputs)) return *failed;
  return Done();
}

UiRunResult StepRun::Type() {
  HWND window = nullptr;
  if (auto failed = ActingWindow(window)) return *failed;
  std::vector<INPUT> inputs;
  // Each UTF-16 unit is sent by itself, so a character outside the basic plane becomes two units
  // and four events. The virtual key stays 0, as KEYEVENTF_UNICODE requires.
  for (char16_t unit : step_.text) {
    for (bool up : {false, true}) {
      INPUT in{};
      in.type = INPUT_KEYBOARD;
      in.ki.wScan = unit;
      in.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
      inputs.push_back(in);
    }
  }
  if (auto failed = SendEvents(window, inputs)) return *failed;
  return Done();
}

UiRunResult StepRun::Appear() {
  // Several matches are fine here, since the step asks for a window to be there and does not act
  // on it.
  const std::vector<HWND> found = WaitForWindows(step_.text, true);
  if (found.empty()) return Fail(UiRunStatus::kNotFound, IDS_STEP_NO_WINDOW, step_.text);
  // A window that has just appeared may not have painted yet.
  for (HWND window : found) {
    if (auto failed = Idle(window, 4)) return *failed;
  }
  return Done();
}

UiRunResult StepRun::Disappear() {
  const std::vector<HWND> found = WaitForWindows(step_.text, false);
  if (!found.empty()) return Fail(UiRunStatus::kFailed, IDS_STEP_STILL_THERE, step_.text);
  // The target may itself be the window that went, and then there is nothing left to wait for.
  if (IsWindow(target_)) {
    if (auto failed = Idle(target_, 4)) return *failed;
  }
  return Done();
}

UiRunResult StepRun::Close() {
  const std::vector<HWND> found = WaitForWindows(step_.text, true);
  if (found.size() != 1) {
    return Fail(UiRunStatus::kNotFound,
                found.empty() ? IDS_STEP_NO_WINDOW : IDS_STEP_SEVERAL_WINDOWS, step_.text);
  }
  const HWND window = found.front();
  PostMessageW(window, WM_CLOSE, 0, 0);
  // A window that its program hides instead of destroying counts as closed. If the program asks a
  // question first and the window stays visible, the loop runs to the deadline and the step fails.
  while (IsWindow(window) && IsWindowVisible(window)) {
    if (RemainingUntil(deadline_) == 0) {
      return Fail(UiRunStatus::kFailed, IDS_STEP_STILL_THERE, step_.text);
    }
    Sleep(kPollMilliseconds / 3);
  }
  if (window != target_ && IsWindow(target_)) {
    if (auto failed = Idle(target_, 4)) return *failed;
  }
  return Done();
}

// Serves both kPlace and kSize, which differ in where the position and size come from.
UiRunResult StepRun::Move() {
  HWND window = nullptr;
  if (auto failed = ActingWindow(window)) return *failed;
  // A minimised or maximised window keeps its place until it is restored.
  if (IsIconic(window) || IsZoomed(window)) ShowWindowAsync(window, SW_RESTORE);
  // The restore was only requested, so its effect has to be polled. A window destroyed meanwhile
  // ends the loop too, and SetWindowPos then fails.
  while (IsIconic(window) || IsZoomed(window)) {
    if (RemainingUntil(deadline_) == 0) return Fail(UiRunStatus::kFailed, IDS_STEP_NOT_PLACED);
    Sleep(kPollMilliseconds / 3);
  }
  // Read after the restore, because kSize keeps this corner: a window at 200,100 given size
  // 800,600 stays at 200,100.
  RECT now{};
  GetWindowRect(window, &now);
  const bool place = step_.kind == UiStepKind::kPlace;
  const int x = place ? step_.rect.left : now.left;
  const int y = place ? step_.rect.top : now.top;
  const int w = place ? static_cast<int>(step_.rect.Width()) : step_.width;
  const int h = place ? static_cast<int>(step_.rect.Height()) : step_.height;
  if (!SetWindowPos(window, nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE)) {
    return Fail(UiRunStatus::kFailed, IDS_STEP_NOT_PLACED);
  }
  if (auto failed = Idle(window, 4)) return *failed;
  return Done();
}

UiRunResult StepRun::Restore() {
  HWND window = nullptr;
  if (auto failed = ActingWindow(window)) return *failed;
  // A window in neither state is left as it is, and the step just waits for it to be idle.
  if (IsIconic(window) || IsZoomed(window)) {
    // Asynchronously: a program that does not answer must not stop the run past its timeout.
    ShowWindowAsync(window, SW_RESTORE);
    while (IsIconic(window) || IsZoomed(window)) {
      if (RemainingUntil(deadline_) == 0) return Fail(UiRunStatus::kFailed, IDS_STEP_NOT_IDLE);
      Sleep(kPollMilliseconds / 3);
    }
  }
  if (auto failed = Idle(window, 4)) return *failed;
  return Done();
}

UiRunResult StepRun::Run() {
  switch (step_.kind) {
    case UiStepKind::kClick: return Click();
    case UiStepKind::kKeys: return Keys();
    case UiStepKind::kType: return Type();
    case UiStepKind::kWait: return Appear();
    case UiStepKind::kGone: return Disappear();
    // The sleep is not held against the deadline: 60 seconds pass even when the timeout is 10.
    case UiStepKind::kSleep: Sleep(step_.milliseconds); return Done();
    case UiStepKind::kClose: return Close();
    case UiStepKind::kPlace:
    case UiStepKind::kSize: return Move();
    case UiStepKind::kRestore: return Restore();
  }
  return Done();
}

}  // namespace

UiRunResult RunUiSteps(const std::vector<UiStep>& steps, HWND target,
                       uint32_t timeoutMilliseconds) {
  for (size_t i = 0; i < steps.size(); ++i) {
    // A new StepRun for each step gives each the full timeout, whatever the steps before it used.
    const UiRunResult result = StepRun(steps[i], i, target, timeoutMilliseconds).Run();
    if (result.status != UiRunStatus::kDone) return result;
  }
  return UiRunResult{};
}
