/*
 * Turns the program's arguments into a CliParse that holds either the options of one command or
 * the message that refuses them. ParseCommandLine looks at the first argument: a sub-command goes
 * to ParseSubCommand (`do` to its own parser), then come help and version, and what is left is a
 * file to open. ParseSubCommand looks each option up in kOptions, asks Allowed whether the command
 * takes it and hands the options that describe a shot to ShotGatherer, which sorts them into shots
 * and checks them as a whole in Finish. The first thing found wrong ends the parse.
 */
#include "cli/CommandLine.h"

#include <limits>

#include "cli/UiStepArgs.h"
#include "resource.h"
#include "text/NearestName.h"

namespace {

// `/?` must be recognised before LooksLikePath sees the argument, as its slash would pass for a
// path.
bool IsHelp(std::u16string_view arg) {
  return arg == u"--help" || arg == u"-h" || arg == u"-?" || arg == u"/?";
}

char16_t LowerAscii(char16_t c) {
  return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c;
}

// A decimal number without sign of at most 10 digits, up to `limit`.
std::optional<uint32_t> ParseUnsigned(std::u16string_view text, uint64_t limit) {
  // Ten digits are enough for every 32-bit value (4294967295) and cannot overflow the 64-bit sum.
  // Leading zeros count as digits, so eleven characters are refused even when the number is small.
  // `limit` must itself fit 32 bits, or the cast at the end would cut the value.
  if (text.empty() || text.size() > 10) return std::nullopt;
  uint64_t value = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + uint64_t(c - u'0');
  }
  if (value > limit) return std::nullopt;
  return static_cast<uint32_t>(value);
}

// X,Y,W,H: X and Y from 0, W and H from 1, the far edges inside 32 bits.
std::optional<Rect> ParseRange(std::u16string_view text) {
  uint32_t values[4] = {};
  size_t at = 0;
  for (int i = 0; i < 4; ++i) {
    // The first three fields end at a comma, the last at the end of the text, so a fifth field
    // leaves a comma inside the last one and fails as a non-digit. `10,20,300,200` gives left 10,
    // top 20, right 310 and bottom 220.
    const size_t comma = i < 3 ? text.find(u',', at) : text.size();
    if (comma == std::u16string_view::npos) return std::nullopt;
    const std::optional<uint32_t> v = ParseUnsigned(text.substr(at, comma - at), INT32_MAX);
    if (!v) return std::nullopt;
    values[i] = *v;
    at = comma + 1;
  }
  if (values[2] == 0 || values[3] == 0) return std::nullopt;
  // Added in 64 bits, since two values near INT32_MAX would overflow the int32_t sums below. X
  // 2147483647 with W 1 is refused here.
  if (uint64_t{values[0]} + values[2] > INT32_MAX || uint64_t{values[1]} + values[3] > INT32_MAX) {
    return std::nullopt;
  }
  const int32_t x = int32_t(values[0]);
  const int32_t y = int32_t(values[1]);
  return Rect{x, y, x + int32_t(values[2]), y + int32_t(values[3])};
}

// Seconds with up to three decimals ("2", "0.5", "1.25"), up to kMaxDelaySeconds.
std::optional<uint32_t> ParseDelay(std::u16string_view text) {
  // Without a dot, `dot` is npos and substr takes the whole text. The part before the dot may not
  // be left out: `.5` is refused, `0.5` is 500 ms.
  const size_t dot = text.find(u'.');
  const std::u16string_view whole = text.substr(0, dot);
  const std::optional<uint32_t> seconds = ParseUnsigned(whole, kMaxDelaySeconds);
  if (!seconds) return std::nullopt;
  uint32_t milliseconds = *seconds * 1000;
  if (dot != std::u16string_view::npos) {
    const std::u16string_view fraction = text.substr(dot + 1);
    if (fraction.empty() || fraction.size() > 3) return std::nullopt;
    // Each digit is worth a tenth of the one before: `1.25` is 1000 + 2*100 + 5*10 = 1250 ms. The
    // third digit has scale 1, which is why a fourth is refused above.
    uint32_t scale = 100;
    for (char16_t c : fraction) {
      if (c < u'0' || c > u'9') return std::nullopt;
      milliseconds += uint32_t(c - u'0') * scale;
      scale /= 10;
    }
  }
  // The whole seconds may equal the limit, and a fraction could then still exceed it.
  if (milliseconds > kMaxDelaySeconds * 1000) return std::nullopt;
  return milliseconds;
}

enum class Option {
  kJson,
  kWindow,
  kControl,
  kRange,
  kDelay,
  kCursor,
  kBits,
  kGrey,
  kNegative,
  kRotate,
  kMirror,
  kFlip,
  kOut,
  kMap,
  kNumber,
  kFrame,
  kSpotlight,
  kRedact,
  kLegend,
  kNumberStart,
  kTimings,
  kOnly,
  kCheck,
  kReport,
  kAllowOutside,
  kNoAccessible,
  kWait,
  kPopups,
  kShowCaret,
  kInactive,
};

bool IsMarkOption(Option option) {
  return option == Option::kNumber || option == Option::kFrame || option == Option::kSpotlight ||
         option == Option::kRedact;
}

// Meant for options that pass IsMarkOption; any other would come back as a frame through the
// default.
MarkKind MarkKindOf(Option option) {
  switch (option) {
    case Option::kNumber: return MarkKind::kNumber;
    case Option::kSpotlight: return MarkKind::kSpotlight;
    case Option::kRedact: return MarkKind::kRedact;
    default: return MarkKind::kFrame;
  }
}

// `name` is compared with the part of an argument before its `=`. With `takesValue` the value
// follows the `=` or is the next argument; without it, a `=` is refused.
struct KnownOption {
  std::u16string_view name;
  Option option;
  bool takesValue;
};

// An option's position here is also its slot in the `seen` flags of ParseSubCommand. A new option
// needs a row here, a decision in Allowed and a case in the switch of ParseSubCommand.
constexpr KnownOption kOptions[] = {
    {u"--json", Option::kJson, false},
    {u"--window", Option::kWindow, true},
    {u"--control", Option::kControl, true},
    {u"--range", Option::kRange, true},
    {u"--delay", Option::kDelay, true},
    {u"--cursor", Option::kCursor, false},
    {u"--bits", Option::kBits, true},
    {u"--grey", Option::kGrey, false},
    {u"--negative", Option::kNegative, false},
    {u"--rotate", Option::kRotate, true},
    {u"--mirror", Option::kMirror, false},
    {u"--flip", Option::kFlip, false},
    {u"--out", Option::kOut, true},
    {u"--map", Option::kMap, true},
    {u"--number", Option::kNumber, true},
    {u"--frame", Option::kFrame, true},
    {u"--spotlight", Option::kSpotlight, true},
    {u"--redact", Option::kRedact, true},
    {u"--legend", Option::kLegend, true},
    {u"--number-start", Option::kNumberStart, true},
    {u"--timings", Option::kTimings, false},
    {u"--only", Option::kOnly, true},
    {u"--check", Option::kCheck, false},
    {u"--report", Option::kReport, true},
    {u"--allow-outside", Option::kAllowOutside, false},
    {u"--no-accessible", Option::kNoAccessible, false},
    {u"--wait", Option::kWait, true},
    {u"--popups", Option::kPopups, false},
    {u"--show-caret", Option::kShowCaret, false},
    {u"--inactive", Option::kInactive, false},
};

// Capture is described by what it does not take, the other commands by what they do, so a new
// Option is accepted by capture unless it is added to that list of exclusions.
bool Allowed(CliCommand command, Option option) {
  switch (command) {
    case CliCommand::kList: return option == Option::kJson;
    case CliCommand::kTree:
      return option == Option::kJson || option == Option::kWindow ||
             option == Option::kNoAccessible || option == Option::kWait;
    case CliCommand::kCapture:
      return option != Option::kJson && option != Option::kOnly && option != Option::kCheck &&
             option != Option::kReport && option != Option::kAllowOutside;
    case CliCommand::kShoot:
      return option == Option::kOnly || option == Option::kCheck || option == Option::kReport ||
             option == Option::kAllowOutside || option == Option::kNoAccessible;
    case CliCommand::kDiff: return option == Option::kReport;
    default: return false;
  }
}

CliParse Refuse(CliMessage message) {
  CliParse result;
  result.error = std::move(message);
  return result;
}

CliParse Refuse(int id, std::u16string_view argument, std::u16string_view value = {}) {
  return Refuse(CliMessage{id, std::u16string(argument), std::u16string(value)});
}

// The shot options given so far, by the shot they belong to. With one --out on the command
// line they make one shot in any order, as they always have; one repeated after the --out
// begins a shot that has none. With several, each shot is [--control PATH | --range X,Y,W,H]
// --out FILE [--map FILE] in that order (its --map, marks and --legend may also come before its
// --out): a --control, --range or --out after a shot's --out begins the next.
class ShotGatherer {
 public:
  explicit ShotGatherer(bool inAnyOrder) : inAnyOrder_(inAnyOrder) {}

  std::optional<CliMessage> Add(Option option, std::u16string_view name, std::u16string_view value,
                                CliShot piece) {
    // A shot counts as complete once it has its --out; this decides whether a repeated option is
    // an error or the start of the next shot.
    const bool complete = !current_.out.empty();
    const bool scopeTaken = !current_.scope.controls.empty() || current_.scope.range;
    // Maps, marks and a legend join the shot being gathered, complete or not; a picture may
    // have several maps and marks, so they never begin a shot.
    const bool joins = option == Option::kMap || IsMarkOption(option);
    // True when the option would overwrite something the current shot holds. A --control and a
    // --range fill the same place, so either one makes the other count as taken too.
    const bool taken = option == Option::kOut      ? complete
                       : joins                     ? false
                       : option == Option::kLegend ? !current_.legend.empty()
                                                   : scopeTaken;
    const bool otherScope = (option == Option::kControl && current_.scope.range) ||
                            (option == Option::kRange && !current_.scope.controls.empty());
    // With several --out, `--control A --out a.png --range 0,0,9,9` passes, as the range opens the
    // next shot; before the --out, or when order is free, both would fall on one picture.
    if (otherScope && (inAnyOrder_ || !complete)) {
      return CliMessage{IDS_CLI_CONTROL_AND_RANGE, u"--control"};
    }
    if (taken || (complete && !inAnyOrder_ && !joins && option != Option::kLegend)) {
      // An incomplete shot cannot be closed. In free order this is a plain repetition; with
      // several --out the shot so far lacks its own, so the refusal names the option that shot
      // began with.
      if (!complete) {
        return inAnyOrder_ ? CliMessage{IDS_CLI_REPEATED_OPTION, std::u16string(name)} : Dangling();
      }
      shots_.push_back(std::move(current_));
      // Assigned afresh because a moved-from shot has no dependable contents, and the tests above
      // need members that are really empty.
      current_ = CliShot{};
      started_ = {};
    }
    // A shot without --out is named in its refusal by the option it began with.
    if (started_.name.empty() && option != Option::kOut) {
      started_ = {std::u16string(name), std::u16string(value)};
    }
    // By now the scope, --out or legend this option sets is known to be empty, so it is assigned,
    // while maps and marks are appended.
    switch (option) {
      case Option::kControl: current_.scope.controls = std::move(piece.scope.controls); break;
      case Option::kRange: current_.scope.range = piece.scope.range; break;
      case Option::kOut:
        current_.out = std::move(piece.out);
        current_.outType = piece.outType;
        break;
      case Option::kMap:
        current_.maps.insert(current_.maps.end(), piece.maps.begin(), piece.maps.end());
        break;
      case Option::kNumber:
      case Option::kFrame:
      case Option::kSpotlight:
      case Option::kRedact:
        current_.marks.insert(current_.marks.end(), piece.marks.begin(), piece.marks.end());
        break;
      case Option::kLegend: current_.legend = std::move(piece.legend); break;
      default: break;
    }
    return std::nullopt;
  }

  // The shots, once every argument is read.
  std::optional<CliMessage> Finish(std::vector<CliShot>& shots) {
    // With no complete shot at all, --out was simply left out; after a complete one, the leftover
    // is a shot that a later option began, and Dangling names that option.
    if (current_.out.empty()) {
      if (shots_.empty()) return CliMessage{IDS_CLI_MISSING_OPTION, u"--out"};
      return Dangling();
    }
    shots_.push_back(std::move(current_));
    // Two shots into one file would leave only the last; names are compared as the file
    // system of the platform compares them, ignoring case and the kind of slash.
    std::vector<std::u16string> files;
    // Pictures, maps and legends of all shots go into one list, so a legend that would overwrite
    // another shot's map is found as well.
    for (const CliShot& shot : shots_) {
      files.push_back(shot.out);
      for (const CliMapFile& map : shot.maps) files.push_back(map.path);
      if (!shot.legend.empty()) files.push_back(shot.legend);
    }
    for (size_t i = 0; i < files.size(); ++i) {
      for (size_t j = 0; j < i; ++j) {
        if (SameFileName(files[i], files[j])) {
          return CliMessage{IDS_CLI_SAME_FILE, files[i]};
        }
      }
    }
    shots = std::move(shots_);
    return std::nullopt;
  }

 private:
  struct Named {
    std::u16string name;
    std::u16string value;
  };

  // `started_` is filled whenever this is reached: a shot without --out was begun by some other
  // option, and Add notes the first one.
  CliMessage Dangling() const {
    return CliMessage{IDS_CLI_SHOT_WITHOUT_OUT, started_.name, started_.value};
  }

  // Compares the spelling only, position by position, and folds just the letters A to Z:
  // `Shots/A.png` and `shots\a.PNG` count as one file.
  static bool SameFileName(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      const char16_t x = a[i] == u'/' ? u'\\' : LowerAscii(a[i]);
      const char16_t y = b[i] == u'/' ? u'\\' : LowerAscii(b[i]);
      if (x != y) return false;
    }
    return true;
  }

  bool inAnyOrder_;
  std::vector<CliShot> shots_;
  CliShot current_;
  Named started_;  // the first --control, --range or --map of the current shot
};

// An option the command does not take, with the one among those it takes that was most likely
// meant.
CliMessage UnknownOption(CliCommand command, std::u16string_view name) {
  // Only options that Allowed grants the command are candidates, so `list` is never pointed to
  // --rotate.
  std::vector<std::u16string_view> names;
  for (const KnownOption& known : kOptions) {
    if (Allowed(command, known.option)) names.push_back(known.name);
  }
  for (std::u16string_view help : {u"--help", u"--version"}) names.push_back(help);
  CliMessage message{IDS_CLI_UNKNOWN_OPTION, std::u16string(name)};
  if (const auto nearest = NearestName(name, names)) message.suggestion = *nearest;
  return message;
}

struct SubCommand {
  std::u16string_view name;
  CliCommand command;
};

// `do` is listed so that UnknownCommand can suggest it; ParseCommandLine sends it to
// ParseDoCommand before this table is searched.
constexpr SubCommand kSubCommands[] = {
    {u"list", CliCommand::kList},       {u"tree", CliCommand::kTree},
    {u"capture", CliCommand::kCapture}, {u"shoot", CliCommand::kShoot},
    {u"diff", CliCommand::kDiff},       {u"do", CliCommand::kDo},
};

// A lone argument that was meant as a file, not as a command: it names a folder or an extension.
bool LooksLikePath(std::u16string_view arg) {
  return arg.find_first_of(u"\\/:.") != std::u16string_view::npos;
}

CliMessage UnknownCommand(std::u16string_view first) {
  std::vector<std::u16string_view> names;
  for (const SubCommand& sub : kSubCommands) names.push_back(sub.name);
  CliMessage message{IDS_CLI_UNKNOWN_COMMAND, std::u16string(first)};
  if (const auto nearest = NearestName(first, names)) message.suggestion = *nearest;
  return message;
}

CliParse ParseSubCommand(CliCommand command, std::span<const std::u16string> args) {
  CliParse result;
  CliOptions& o = result.options;
  o.command = command;
  bool seen[std::size(kOptions)] = {};
  // Counted ahead of the parse, because ShotGatherer must know from its first option whether order
  // matters. Both `--out FILE` and `--out=FILE` count.
  size_t outs = 0;
  for (const std::u16string& arg : args) {
    if (arg == u"--out" || arg.starts_with(u"--out=")) ++outs;
  }
  ShotGatherer shots(outs <= 1);
  bool outSeen = false;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::u16string& arg = args[i];
    // Help wins over whatever follows it, but an error further left is reported first. An argument
    // consumed as a value by `++i` below is not looked at here, so `--window --help` takes
    // `--help` as the selector.
    if (IsHelp(arg)) {
      CliParse help;
      help.options.command = CliCommand::kHelp;
      return help;
    }
    // Only the first `=` splits, so `--window=a=b` gives the value `a=b`. Without one, `equals` is
    // npos and the whole argument is the name.
    const size_t equals = arg.find(u'=');
    const std::u16string_view name = std::u16string_view(arg).substr(0, equals);
    const KnownOption* known = nullptr;
    size_t knownIndex = 0;
    for (size_t k = 0; k < std::size(kOptions); ++k) {
      if (kOptions[k].name == name) {
        known = &kOptions[k];
        knownIndex = k;
      }
    }
    if (known == nullptr && arg.starts_with(u"-")) {
      return Refuse(UnknownOption(command, name));
    }
    if (known == nullptr) {
      // shoot takes its list and diff its two pictures as plain arguments.
      const size_t wanted = command == CliCommand::kShoot  ? 1
                            : command == CliCommand::kDiff ? 2
                                                           : 0;
      // Commands other than these two want none, so their first plain argument is refused. After
      // the loop there can be too few files but not too many.
      if (o.files.size() >= wanted) return Refuse(IDS_CLI_EXTRA_ARGUMENT, arg);
      o.files.push_back(arg);
      continue;
    }
    if (!Allowed(command, known->option)) return Refuse(IDS_CLI_UNKNOWN_OPTION, name);
    std::u16string value;
    // The next argument is taken whatever it looks like, even with a leading dash. `--out=` gives
    // an empty value, which is left to the option's own case to judge.
    if (known->takesValue) {
      if (equals != std::u16string::npos) {
        value = arg.substr(equals + 1);
      } else if (i + 1 < args.size()) {
        value = args[++i];
      } else {
        return Refuse(IDS_CLI_MISSING_VALUE, name);
      }
    } else if (equals != std::u16string::npos) {
      return Refuse(IDS_CLI_BAD_VALUE, name, arg.substr(equals + 1));
    }
    // Picture steps may repeat and keep their order in `o.steps`; shot options may repeat because
    // ShotGatherer judges that. All others may come once, which `seen` enforces.
    const bool isStep = known->option == Option::kBits || known->option == Option::kGrey ||
                        known->option == Option::kNegative || known->option == Option::kRotate ||
                        known->option == Option::kMirror || known->option == Option::kFlip;
    const bool isShot = known->option == Option::kControl || known->option == Option::kRange ||
                        known->option == Option::kOut || known->option == Option::kMap ||
                        IsMarkOption(known->option) || known->option == Option::kLegend;
    if (!isStep && !isShot && seen[knownIndex]) return Refuse(IDS_CLI_REPEATED_OPTION, name);
    // Steps turn every picture of the run; one written after a picture was named reads as if it
    // turned only the pictures after it, which it would not.
    if (isStep && outSeen) return Refuse(IDS_CLI_STEP_AFTER_OUT, name);
    if (known->option == Option::kOut) outSeen = true;
    seen[knownIndex] = true;
    switch (known->option) {
      case Option::kJson: o.json = true; break;
      case Option::kWindow:
        if (value.empty()) return Refuse(IDS_CLI_BAD_VALUE, name, value);
        o.window = value;
        break;
      case Option::kControl: {
        // Each shot option is wrapped in a CliShot with just its own part set, and Add moves or
        // copies that part into the shot being gathered.
        CliShot piece;
        piece.scope.controls = {value};
        if (auto refused = shots.Add(known->option, name, value, std::move(piece))) {
          return Refuse(*refused);
        }
        break;
      }
      case Option::kRange: {
        CliShot piece;
        piece.scope.range = ParseRange(value);
        if (!piece.scope.range) return Refuse(IDS_CLI_BAD_VALUE, name, value);
        if (auto refused = shots.Add(known->option, name, value, std::move(piece))) {
          return Refuse(*refused);
        }
        break;
      }
      case Option::kDelay: {
        const std::optional<uint32_t> delay = ParseDelay(value);
        if (!delay) return Refuse(IDS_CLI_BAD_VALUE, name, value);
        o.delayMilliseconds = *delay;
        break;
      }
      case Option::kCursor: o.cursor = true; break;
      case Option::kTimings: o.timings = true; break;
      case Option::kCheck: o.check = true; break;
      case Option::kNumber:
      case Option::kFrame:
      case Option::kSpotlight:
      case Option::kRedact: {
        CliShot piece;
        piece.marks.push_back(MarkRequest{DefaultMark(MarkKindOf(known->option)), {value}, {}});
        if (auto refused = shots.Add(known->option, name, value, std::move(piece))) {
          return Refuse(*refused);
        }
        break;
      }
      case Option::kLegend: {
        if (!value.ends_with(u".md")) return Refuse(IDS_CLI_LEGEND_EXTENSION, value);
        CliShot piece;
        piece.legend = value;
        if (auto refused = shots.Add(known->option, name, value, std::move(piece))) {
          return Refuse(*refused);
        }
        break;
      }
      case Option::kNumberStart: {
        const std::optional<uint32_t> start = ParseUnsigned(value, kMaxBadgeNumber);
        if (!start) return Refuse(IDS_CLI_BAD_VALUE, name, value);
        o.numberStart = int32_t(*start);
        break;
      }
      case Option::kAllowOutside: o.allowOutside = true; break;
      case Option::kReport:
        if (value.empty()) return Refuse(IDS_CLI_BAD_VALUE, name, value);
        o.reportFolder = value;
        break;
      case Option::kOnly: {
        size_t at = 0;
        // `<=` lets a trailing comma produce one more, empty part, which is refused: `a,b` gives
        // `a` and `b`, while `a,`, `a,,b` and an empty value all fail.
        while (at <= value.size()) {
          size_t comma = value.find(u',', at);
          if (comma == std::u16string::npos) comma = value.size();
          if (comma == at) return Refuse(IDS_CLI_BAD_VALUE, name, value);
          o.only.push_back(value.substr(at, comma - at));
          at = comma + 1;
        }
        break;
      }
      case Option::kNoAccessible: o.accessible = false; break;
      case Option::kWait: {
        const std::optional<uint32_t> wait = ParseSeconds(value, kMaxWaitMilliseconds);
        if (!wait) return Refuse(IDS_CLI_BAD_VALUE, name, value);
        o.waitMilliseconds = *wait;
        break;
      }
      case Option::kPopups: o.popups = true; break;
      case Option::kShowCaret: o.showCaret = true; break;
      case Option::kInactive: o.inactive = true; break;
      case Option::kBits: {
        const std::optional<PictureStep> step = ParseBitsStep(value);
        if (!step) return Refuse(IDS_CLI_BAD_VALUE, name, value);
        o.steps.push_back(*step);
        break;
      }
      case Option::kGrey: o.steps.push_back(PictureStep{PictureStep::Kind::kGreyscale}); break;
      case Option::kNegative: o.steps.push_back(PictureStep{PictureStep::Kind::kNegative}); break;
      case Option::kRotate: {
        const std::optional<PictureStep> step = ParseRotateStep(value);
        if (!step) return Refuse(IDS_CLI_BAD_VALUE, name, value);
        o.steps.push_back(*step);
        break;
      }
      case Option::kMirror: o.steps.push_back(PictureStep{PictureStep::Kind::kMirror}); break;
      case Option::kFlip: o.steps.push_back(PictureStep{PictureStep::Kind::kFlip}); break;
      case Option::kOut: {
        CliShot piece;
        const std::optional<PictureFileType> type = PictureFileTypeOf(value);
        if (!type) return Refuse(IDS_CLI_PICTURE_EXTENSION, value);
        piece.outType = *type;
        piece.out = value;
        if (auto refused = shots.Add(known->option, name, value, std::move(piece))) {
          return Refuse(*refused);
        }
        break;
      }
      case Option::kMap: {
        CliShot piece;
        const std::optional<MapFileType> type = MapFileTypeOf(value);
        if (!type) return Refuse(IDS_CLI_MAP_EXTENSION, value);
        const CliMapFile map{value, *type};
        piece.maps.push_back(std::move(map));
        if (auto refused = shots.Add(known->option, name, value, std::move(piece))) {
          return Refuse(*refused);
        }
        break;
      }
    }
  }
  if (command == CliCommand::kShoot && o.files.empty()) {
    return Refuse(IDS_CLI_MISSING_ARGUMENT, u"LIST.json");
  }
  // The message names the first picture missing: OLD when neither was given, NEW when one was.
  if (command == CliCommand::kDiff && o.files.size() < 2) {
    return Refuse(IDS_CLI_MISSING_ARGUMENT, o.files.empty() ? u"OLD" : u"NEW");
  }
  const bool needsWindow = command == CliCommand::kTree || command == CliCommand::kCapture;
  if (needsWindow && o.window.empty()) {
    return Refuse(IDS_CLI_MISSING_OPTION, u"--window");
  }
  // Only capture takes shot options; for the other commands the gatherer is empty and Finish would
  // demand an --out.
  if (command == CliCommand::kCapture) {
    if (auto refused = shots.Finish(o.shots)) {
      return Refuse(*refused);
    }
  }
  return result;
}

}  // namespace

CliParse ParseCommandLine(std::span<const std::u16string> args, const FileExistsCheck& fileExists) {
  CliParse result;
  if (args.empty()) return result;
  const std::u16string& first = args[0];
  if (first == u"do") return ParseDoCommand(args);
  // Command names are tried before files, so a file called `list` needs a path such as `.\list` to
  // be opened.
  for (const SubCommand& sub : kSubCommands) {
    if (first == sub.name) return ParseSubCommand(sub.command, args);
  }

  if (IsHelp(first) || first == u"--version") {
    if (args.size() > 1) return Refuse(IDS_CLI_EXTRA_ARGUMENT, args[1]);
    result.options.command = IsHelp(first) ? CliCommand::kHelp : CliCommand::kVersion;
    return result;
  }
  // CliCommand::kWindow takes no option in Allowed, which leaves --help and --version as the only
  // suggestions.
  if (first.starts_with(u"-")) return Refuse(UnknownOption(CliCommand::kWindow, first));
  const bool exists = fileExists && fileExists(first);
  if (!exists) {
    // If neither exists, `shot.png` is reported as a missing file and `captur` as an unknown
    // command, with the nearest name if there is one.
    if (LooksLikePath(first)) return Refuse(IDS_CLI_NO_SUCH_FILE, first);
    return Refuse(UnknownCommand(first));
  }
  if (args.size() > 1) return Refuse(IDS_CLI_EXTRA_ARGUMENT, args[1]);
  result.options.command = CliCommand::kOpenFile;
  result.options.file = first;
  return result;
}
