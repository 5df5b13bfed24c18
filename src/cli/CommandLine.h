#pragma once
// The program's command line: no arguments start the window, one file argument opens that
// file in it, and a sub-command (list, tree, capture) runs without a window and ends with an
// exit code. Parsing checks every argument before anything runs; a refusal names a string
// resource and the argument concerned, so the texts stay in the resources.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "text/PathText.h"
#include "geometry/Rect.h"
#include "shot/PictureStep.h"
#include "shot/ShotMarks.h"
#include "shot/ShotRender.h"
#include "shot/ShotScope.h"
#include "text/MessageText.h"

// Exit codes of a command-line run.
enum CliExitCode : int {
  kCliDone = 0,
  kCliUsage = 1,          // the arguments were refused; one line says why
  kCliNotFound = 2,       // no such window or control, or several
  kCliCaptureFailed = 3,  // the window went, was minimised, empty or off screen; a step failed
  kCliWriteFailed = 4,    // a file could not be written
  kCliChanged = 5,        // shoot --check, diff: a picture or map would change or is new
};

enum class CliCommand {
  kWindow,
  kOpenFile,
  kHelp,
  kVersion,
  kList,
  kTree,
  kCapture,
  kShoot,
  kDiff,
};


struct CliMapFile {
  std::u16string path;
  MapFileType type = MapFileType::kJson;
  friend bool operator==(const CliMapFile&, const CliMapFile&) = default;
};

// One picture (and its maps) that `capture` writes: the whole window, a control or a range
// (in the pixels of the picture after the steps).
struct CliShot {
  ShotScope scope;
  std::u16string out;
  PictureFileType outType = PictureFileType::kBmp;
  std::vector<CliMapFile> maps;  // JSON and HTML may both be asked for one picture
  std::vector<MarkRequest> marks;  // in the order given
  std::u16string legend;           // a Markdown list of the numbered marks
};

struct CliOptions {
  CliCommand command = CliCommand::kWindow;
  std::u16string file;  // kOpenFile
  bool json = false;
  std::u16string window;  // SEL
  uint32_t delayMilliseconds = 0;
  bool cursor = false;
  bool timings = false;  // capture: the time of each stage goes to the output
  // tree, capture: elements without a window of their own are asked of the accessible objects
  bool accessible = true;
  std::vector<PictureStep> steps;  // in the order given, on every picture
  int32_t numberStart = 1;         // the first number of each picture's numbered marks
  // capture: at least one. Every shot is cut from the same grab and control walk. Each
  // --control, --range, --out and --map joins the shot being gathered; one whose place there
  // is taken starts the next shot once that one has its --out.
  std::vector<CliShot> shots;
  // shoot: the list; diff: the old and the new picture.
  std::vector<std::u16string> files;
  std::vector<std::u16string> only;  // shoot --only: the names of the shots to take
  bool check = false;                // shoot --check: compare and report, write nothing
  bool allowOutside = false;         // shoot --allow-outside
  std::u16string reportFolder;       // shoot and diff --report
};

// A refusal: a string resource with %1 (and %2) for `argument` (and `value`), and the known
// name closest to a mistyped one, when one is close.
struct CliMessage {
  int id = 0;
  std::u16string argument;
  std::u16string value;
  std::u16string suggestion;
  friend bool operator==(const CliMessage&, const CliMessage&) = default;
};

struct CliParse {
  CliOptions options;
  std::optional<CliMessage> error;  // set when the arguments are refused (exit code 1)
};

// Whether a path names an existing file; asked only of a lone argument that is not a command.
using FileExistsCheck = std::function<bool(std::u16string_view path)>;

// The arguments after the program's name. The window opens only for no argument or for one
// that names an existing file: anything else that is not a sub-command is refused, so a
// script's typo can never leave a window waiting for a user.
CliParse ParseCommandLine(std::span<const std::u16string> args, const FileExistsCheck& fileExists);

// The longest delay `--delay` accepts, in seconds.
inline constexpr uint32_t kMaxDelaySeconds = 3600;
