#pragma once
// The program's command line: no arguments start the window, one file argument opens that
// file in it, and a sub-command (list, tree, capture) runs without a window and ends with an
// exit code. Parsing checks every argument before anything runs; a refusal names a string
// resource and the argument concerned, so the texts stay in the resources.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "automation/UiStep.h"
#include "geometry/Rect.h"
#include "text/PathText.h"

// Exit codes of a command-line run.
enum CliExitCode : int {
  kCliDone = 0,
  kCliUsage = 1,          // the arguments were refused; the usage text follows the message
  kCliNotFound = 2,       // no such window or control, or several
  kCliCaptureFailed = 3,  // the window went, was empty or lay off screen; a step failed
  kCliWriteFailed = 4,    // a file could not be written
};

enum class CliCommand { kWindow, kOpenFile, kHelp, kVersion, kList, kTree, kCapture, kDo };

// One picture step of `capture`, applied in the order given.
struct CliStep {
  enum class Kind { kBits, kGreyscale, kNegative, kRotate, kMirror, kFlip };
  Kind kind = Kind::kGreyscale;
  int bits = 0;               // kBits: 1, 4, 8, 16 or 24
  bool fixedPalette = false;  // kBits with 4: the 16 standard colours
  int angle = 0;              // kRotate, as the transforms count it: -90 clockwise, 90, 180
  friend bool operator==(const CliStep&, const CliStep&) = default;
};

enum class MapFileType { kJson, kHtml };

// One picture (and map) that `capture` writes: the whole window, a control or a range.
struct CliShot {
  std::optional<std::u16string> control;  // PATH
  std::optional<Rect> range;              // in the pixels of the picture after the steps
  std::u16string out;
  PictureFileType outType = PictureFileType::kBmp;
  std::optional<std::u16string> map;
  MapFileType mapType = MapFileType::kJson;
};

struct CliOptions {
  CliCommand command = CliCommand::kWindow;
  std::u16string file;  // kOpenFile
  bool json = false;
  std::u16string window;  // SEL
  uint32_t delayMilliseconds = 0;
  bool cursor = false;
  bool timings = false;  // capture: the time of each stage goes to the output
  std::vector<CliStep> steps;
  // capture: at least one. Every shot is cut from the same grab and control walk. Each
  // --control, --range, --out and --map joins the shot being gathered; one whose place there
  // is taken starts the next shot once that one has its --out.
  std::vector<CliShot> shots;
  // tree, capture, do: how long to wait for the window (and capture's controls) to appear.
  uint32_t waitMilliseconds = 0;
  // capture: the target's pop-ups join the picture; the caret stays as it blinks; the window
  // is shot inactive.
  bool popups = false;
  bool showCaret = false;
  bool inactive = false;
  // do: the steps, and how long each may take.
  std::vector<UiStep> uiSteps;
  uint32_t stepTimeoutMilliseconds = kDefaultUiStepTimeoutMilliseconds;
};

// A refusal: a string resource with %1 (and %2) for `argument` (and `value`).
struct CliMessage {
  int id = 0;
  std::u16string argument;
  std::u16string value;
  friend bool operator==(const CliMessage&, const CliMessage&) = default;
};

struct CliParse {
  CliOptions options;
  std::optional<CliMessage> error;  // set when the arguments are refused (exit code 1)
};

// The arguments after the program's name.
CliParse ParseCommandLine(std::span<const std::u16string> args);

// The longest delay `--delay` accepts, in seconds.
inline constexpr uint32_t kMaxDelaySeconds = 3600;

// `text` with %1 and %2 replaced by the arguments; "%%" gives one percent sign. Other
// sequences stay as they are. Arguments are inserted as they are, never read as templates.
std::u16string FillMessage(std::u16string_view text, std::u16string_view first,
                           std::u16string_view second = {});
