/*
 * Turns the arguments of the `do` command into a window to act on, its time limits and an ordered
 * list of steps, or into a single refusal. ParseDoCommand reads from left to right, finds each
 * name in kOptions and checks its value at once; the first mistake ends the parse, and no step is
 * run here. Most options append a step, but --at and --button change the click just before them,
 * and --in is held back until the step it belongs to. What must be present at all is checked after
 * the last argument, so --window may stand anywhere.
 */
#include "cli/UiStepArgs.h"

#include <vector>

#include "automation/KeySequence.h"
#include "capture/WindowSelector.h"
#include "resource.h"

namespace {

// A decimal number with an optional minus sign, within ±2^31 - 1.
std::optional<int32_t> ParseInteger(std::u16string_view text) {
  const bool negative = !text.empty() && text[0] == u'-';
  if (negative) text.remove_prefix(1);
  // Ten digits are enough for any 32-bit number and keep the sum far from overflowing 64 bits. A
  // lone minus sign is empty by now and is refused here.
  if (text.empty() || text.size() > 10) return std::nullopt;
  int64_t value = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + (c - u'0');
  }
  // The range is checked before the sign is applied, so -2147483647 passes while -2147483648 is
  // refused.
  if (value > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(negative ? -value : value);
}

// Comma-separated integers, exactly `count` of them.
std::optional<std::vector<int32_t>> ParseIntegers(std::u16string_view text, size_t count) {
  std::vector<int32_t> values;
  size_t at = 0;
  while (values.size() < count) {
    // The last number takes all the text that is left, so a surplus comma lands in it and
    // ParseInteger refuses it. With a count of 2, "10,20,30" fails on "20,30", and "10" fails
    // because no comma follows the first number.
    const size_t comma = values.size() + 1 < count ? text.find(u',', at) : text.size();
    if (comma == std::u16string_view::npos) return std::nullopt;
    const std::optional<int32_t> v = ParseInteger(text.substr(at, comma - at));
    if (!v) return std::nullopt;
    values.push_back(*v);
    // After the last number this is one past the end of the text, where substr would throw; the
    // loop condition ends the loop before it is used.
    at = comma + 1;
  }
  return values;
}

// A width and height: from 1 up to what a window can be.
bool IsWindowSize(int32_t width, int32_t height) {
  constexpr int32_t kLargest = 65535;
  return width >= 1 && height >= 1 && width <= kLargest && height <= kLargest;
}

enum class Option {
  kWindow,
  kWait,
  kTimeout,
  kIn,
  kClick,
  kAt,
  kButton,
  kKeys,
  kType,
  kWaitFor,
  kGone,
  kSleep,
  kClose,
  kPlace,
  kSize,
  kRestore,
};

// takesValue decides whether the next argument belongs to this option, so a wrong entry would
// shift the reading of everything after it.
struct KnownOption {
  std::u16string_view name;
  Option option;
  bool takesValue;
};

// Names are compared whole and with their case. A new option needs an entry here, a value in
// Option and a case in ParseDoCommand's switch.
constexpr KnownOption kOptions[] = {
    {u"--window", Option::kWindow, true},   {u"--wait", Option::kWait, true},
    {u"--timeout", Option::kTimeout, true}, {u"--in", Option::kIn, true},
    {u"--click", Option::kClick, true},     {u"--at", Option::kAt, true},
    {u"--button", Option::kButton, true},   {u"--keys", Option::kKeys, true},
    {u"--type", Option::kType, true},       {u"--wait-for", Option::kWaitFor, true},
    {u"--gone", Option::kGone, true},       {u"--sleep", Option::kSleep, true},
    {u"--close", Option::kClose, true},     {u"--place", Option::kPlace, true},
    {u"--size", Option::kSize, true},       {u"--restore", Option::kRestore, false},
};

bool IsHelp(std::u16string_view arg) {
  return arg == u"--help" || arg == u"-h" || arg == u"-?" || arg == u"/?";
}

// Starts from a fresh result, so a refusal carries none of the options or steps gathered so far.
CliParse Refuse(int id, std::u16string_view argument, std::u16string_view value = {}) {
  CliParse result;
  result.error = CliMessage{id, std::u16string(argument), std::u16string(value)};
  return result;
}

// These are the steps that --in may send to another window. Wait, gone and close already carry a
// window selector as their text, and a sleep concerns no window.
bool ActsOnAWindow(UiStepKind kind) {
  return kind == UiStepKind::kClick || kind == UiStepKind::kKeys || kind == UiStepKind::kType ||
         kind == UiStepKind::kPlace || kind == UiStepKind::kSize || kind == UiStepKind::kRestore;
}

}  // namespace

// Works in whole milliseconds to avoid rounding: "1.5" gives 1 * 1000 + 5 * 100 = 1500. Digits are
// required on both sides of a dot, so ".5" and "5." are refused, as is a fourth decimal.
std::optional<uint32_t> ParseSeconds(std::u16string_view text, uint32_t limitMilliseconds) {
  const size_t dot = text.find(u'.');
  const std::u16string_view whole = text.substr(0, dot);
  if (whole.empty() || whole.size() > 7) return std::nullopt;
  uint64_t milliseconds = 0;
  for (char16_t c : whole) {
    if (c < u'0' || c > u'9') return std::nullopt;
    milliseconds = milliseconds * 10 + uint64_t(c - u'0');
  }
  milliseconds *= 1000;
  if (dot != std::u16string_view::npos) {
    const std::u16string_view fraction = text.substr(dot + 1);
    if (fraction.empty() || fraction.size() > 3) return std::nullopt;
    // The first decimal counts hundreds of milliseconds, the next tens, then ones: "0.25" adds 2 *
    // 100 and 5 * 10, giving 250.
    uint32_t scale = 100;
    for (char16_t c : fraction) {
      if (c < u'0' || c > u'9') return std::nullopt;
      milliseconds += uint64_t(c - u'0') * scale;
      scale /= 10;
    }
  }
  // Seven digits of seconds can exceed 32 bits once multiplied by 1000, so the limit is tested on
  // the 64-bit value before it is narrowed.
  if (milliseconds > limitMilliseconds) return std::nullopt;
  return static_cast<uint32_t>(milliseconds);
}

CliParse ParseDoCommand(std::span<const std::u16string> args) {
  CliParse result;
  CliOptions& o = result.options;
  o.command = CliCommand::kDo;
  bool seenWindow = false, seenWait = false, seenTimeout = false;
  // The click that --at and --button may still join, and the --in waiting for its step.
  bool clickOpen = false, seenAt = false, seenButton = false;
  std::optional<std::u16string> pendingIn;
  // Starts at 1 because the first argument is the command word itself.
  for (size_t i = 1; i < args.size(); ++i) {
    const std::u16string& arg = args[i];
    if (IsHelp(arg)) {
      CliParse help;
      help.options.command = CliCommand::kHelp;
      return help;
    }
    // Splits at the first equals sign, so "--type=a=b" types "a=b". Without one, the name is the
    // whole argument.
    const size_t equals = arg.find(u'=');
    const std::u16string_view name = std::u16string_view(arg).substr(0, equals);
    const KnownOption* known = nullptr;
    for (const KnownOption& k : kOptions) {
      if (k.name == name) known = &k;
    }
    if (known == nullptr && arg.starts_with(u"-")) return Refuse(IDS_CLI_UNKNOWN_OPTION, arg);
    if (known == nullptr) return Refuse(IDS_CLI_EXTRA_ARGUMENT, arg);
    std::u16string value;
    if (known->takesValue) {
      if (equals != std::u16string::npos) {
        value = arg.substr(equals + 1);
      } else if (i + 1 < args.size()) {
        // The next argument is taken whatever it looks like, so "--at -5,10" works and "--type -h"
        // types "-h" instead of showing the help.
        value = args[++i];
      } else {
        return Refuse(IDS_CLI_MISSING_VALUE, name);
      }
    } else if (equals != std::u16string::npos) {
      return Refuse(IDS_CLI_BAD_VALUE, name, arg.substr(equals + 1));
    }
    const bool joinsClick = known->option == Option::kAt || known->option == Option::kButton;
    // Any other option ends the click's turn, even one that adds no step: in "--click X --timeout
    // 5 --at 1,2" the --at is refused.
    if (!joinsClick) clickOpen = false;
    const auto refuseBadSelector = [&]() -> bool { return !ParseWindowSelector(value); };

    UiStep step;
    bool isStep = true;
    switch (known->option) {
      case Option::kWindow:
      case Option::kWait:
      case Option::kTimeout: {
        isStep = false;
        bool& seen = known->option == Option::kWindow ? seenWindow
                     : known->option == Option::kWait ? seenWait
                                                      : seenTimeout;
        if (seen) return Refuse(IDS_CLI_REPEATED_OPTION, name);
        seen = true;
        if (known->option == Option::kWindow) {
          if (value.empty()) return Refuse(IDS_CLI_BAD_VALUE, name, value);
          o.window = value;
        } else {
          const std::optional<uint32_t> ms = ParseSeconds(value, kMaxWaitMilliseconds);
          // A wait of zero is allowed and means not waiting; a step timeout of zero is refused.
          if (!ms || (known->option == Option::kTimeout && *ms == 0)) {
            return Refuse(IDS_CLI_BAD_VALUE, name, value);
          }
          (known->option == Option::kWait ? o.waitMilliseconds : o.stepTimeoutMilliseconds) = *ms;
        }
        break;
      }
      case Option::kIn:
        isStep = false;
        // A second --in before any step would silently replace the first, so it is refused and the
        // earlier selector is named.
        if (pendingIn) return Refuse(IDS_CLI_IN_WITHOUT_STEP, *pendingIn);
        if (refuseBadSelector()) return Refuse(IDS_CLI_BAD_VALUE, name, value);
        pendingIn = value;
        break;
      case Option::kAt:
      case Option::kButton: {
        isStep = false;
        if (o.uiSteps.empty() || !clickOpen) return Refuse(IDS_CLI_NOT_AFTER_CLICK, name);
        bool& seen = known->option == Option::kAt ? seenAt : seenButton;
        if (seen) return Refuse(IDS_CLI_REPEATED_OPTION, name);
        seen = true;
        UiStep& click = o.uiSteps.back();
        if (known->option == Option::kAt) {
          const std::optional<std::vector<int32_t>> xy = ParseIntegers(value, 2);
          if (!xy) return Refuse(IDS_CLI_BAD_VALUE, name, value);
          click.at = Point{(*xy)[0], (*xy)[1]};
        } else if (value == u"left") {
          click.button = UiMouseButton::kLeft;
        } else if (value == u"right") {
          click.button = UiMouseButton::kRight;
        } else if (value == u"double") {
          click.button = UiMouseButton::kDouble;
        } else {
          return Refuse(IDS_CLI_BAD_VALUE, name, value);
        }
        break;
      }
      case Option::kClick:
        step.kind = UiStepKind::kClick;
        step.text = value;
        clickOpen = true;
        seenAt = seenButton = false;
        break;
      case Option::kKeys:
        // Parsed here just to check it; the step keeps the text. A misspelt key is thus refused
        // before any step has touched a window.
        if (!ParseKeys(value)) return Refuse(IDS_CLI_BAD_VALUE, name, value);
        step.kind = UiStepKind::kKeys;
        step.text = value;
        break;
      case Option::kType:
        if (value.empty()) return Refuse(IDS_CLI_BAD_VALUE, name, value);
        step.kind = UiStepKind::kType;
        step.text = value;
        break;
      case Option::kWaitFor:
      case Option::kGone:
      case Option::kClose:
        if (refuseBadSelector()) return Refuse(IDS_CLI_BAD_VALUE, name, value);
        step.kind = known->option == Option::kWaitFor ? UiStepKind::kWait
                    : known->option == Option::kGone  ? UiStepKind::kGone
                                                      : UiStepKind::kClose;
        step.text = value;
        break;
      case Option::kSleep: {
        const std::optional<uint32_t> ms = ParseSeconds(value, kMaxUiSleepMilliseconds);
        if (!ms) return Refuse(IDS_CLI_BAD_VALUE, name, value);
        step.kind = UiStepKind::kSleep;
        step.milliseconds = *ms;
        break;
      }
      case Option::kPlace: {
        const std::optional<std::vector<int32_t>> v = ParseIntegers(value, 4);
        if (!v || !IsWindowSize((*v)[2], (*v)[3]) || (*v)[0] < -65535 || (*v)[1] < -65535 ||
            (*v)[0] > 65535 || (*v)[1] > 65535) {
          return Refuse(IDS_CLI_BAD_VALUE, name, value);
        }
        step.kind = UiStepKind::kPlace;
        // The input gives a position and a size, the step holds edges: "10,20,300,200" becomes 10,
        // 20, 310, 220. The limits above keep each sum at or below 131070, so it cannot overflow.
        step.rect = Rect{(*v)[0], (*v)[1], (*v)[0] + (*v)[2], (*v)[1] + (*v)[3]};
        break;
      }
      case Option::kSize: {
        const std::optional<std::vector<int32_t>> v = ParseIntegers(value, 2);
        if (!v || !IsWindowSize((*v)[0], (*v)[1])) return Refuse(IDS_CLI_BAD_VALUE, name, value);
        step.kind = UiStepKind::kSize;
        step.width = (*v)[0];
        step.height = (*v)[1];
        break;
      }
      case Option::kRestore: step.kind = UiStepKind::kRestore; break;
    }
    if (!isStep) continue;
    if (pendingIn) {
      if (!ActsOnAWindow(step.kind)) return Refuse(IDS_CLI_IN_WITHOUT_STEP, *pendingIn);
      step.window = std::move(*pendingIn);
      // Moving the text out leaves the optional still set, so without the reset the next step
      // would look as if it had an --in too.
      pendingIn.reset();
    }
    o.uiSteps.push_back(std::move(step));
  }
  // An --in at the very end has no step left to apply to.
  if (pendingIn) return Refuse(IDS_CLI_IN_WITHOUT_STEP, *pendingIn);
  if (o.window.empty()) return Refuse(IDS_CLI_MISSING_OPTION, u"--window");
  if (o.uiSteps.empty()) return Refuse(IDS_CLI_NO_STEPS, u"do");
  return result;
}
