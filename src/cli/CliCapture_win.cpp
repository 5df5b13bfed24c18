#include "cli/CliCapture.h"

#include <windows.h>

#include <optional>
#include <vector>

#include "capture/ControlMap.h"
#include "capture/ControlPath.h"
#include "capture/ControlSnapshot.h"
#include "capture/LiveWindowSource.h"
#include "capture/ScreenArea.h"
#include "cli/CaptureClock.h"
#include "cli/CliRun.h"
#include "cli/CliSteps.h"
#include "cli/CliWindows.h"
#include "document/PictureDocument.h"
#include "text/MarkupText.h"
#include "geometry/OrientationMapping.h"
#include "image/IndexedConvert.h"
#include "image/PackedDib.h"
#include "image/PngEncode.h"
#include "resource.h"
#include "transfer/FileReplace.h"

namespace {

void Report(CliOutput& output, int id, std::u16string_view first = {},
            std::u16string_view second = {}) {
  output.Err(Utf8FromUtf16(FillMessage(LoadResourceText(id), first, second)) + "\n");
}

std::wstring Wide(const std::u16string& text) {
  return std::wstring(text.begin(), text.end());
}

std::u16string SystemErrorText(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
  std::u16string message;
  if (length > 0 && text != nullptr) {
    message.assign(reinterpret_cast<const char16_t*>(text), length);
    while (!message.empty() && (message.back() == u'\n' || message.back() == u'\r'))
      message.pop_back();
  }
  if (text != nullptr) LocalFree(text);
  if (message.empty()) {
    const std::string code = "error " + std::to_string(error);
    message.assign(code.begin(), code.end());
  }
  return message;
}

std::u16string FullPath(const std::u16string& path) {
  const std::wstring wide = Wide(path);
  const DWORD needed = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return path;
  std::wstring full(needed, L'\0');
  const DWORD length = GetFullPathNameW(wide.c_str(), needed, full.data(), nullptr);
  if (length == 0 || length >= needed) return path;
  full.resize(length);
  return std::u16string(full.begin(), full.end());
}

std::u16string FolderOf(const std::u16string& fullPath) {
  const size_t slash = fullPath.find_last_of(u"\\/");
  return slash == std::u16string::npos ? std::u16string() : fullPath.substr(0, slash);
}

// One picture step of the command line, run on the document as the window's command runs it.
bool ApplyStep(const CliStep& step, PictureDocument& document) {
  switch (step.kind) {
    case CliStep::Kind::kBits: {
      const std::span<const uint8_t> palette =
          step.bits == 1 ? MonochromePalette()
                         : (step.fixedPalette ? Standard16Palette() : std::span<const uint8_t>{});
      return document.Convert(step.bits, palette, nullptr);
    }
    case CliStep::Kind::kGreyscale:
      return document.Transform(PictureTransform::kGreyscale, nullptr);
    case CliStep::Kind::kNegative: return document.Transform(PictureTransform::kNegative, nullptr);
    case CliStep::Kind::kMirror: return document.Transform(PictureTransform::kMirror, nullptr);
    case CliStep::Kind::kFlip: return document.Transform(PictureTransform::kFlip, nullptr);
    case CliStep::Kind::kRotate:
      return document.Transform(step.angle == -90  ? PictureTransform::kRotateClockwise
                                : step.angle == 90 ? PictureTransform::kRotateCounterClockwise
                                                   : PictureTransform::kRotate180,
                                nullptr);
  }
  return false;
}

// The grab and control walk, then the steps in order, through the same document the window
// uses.
int TakePicture(HWND target, const CliOptions& options, CliOutput& output,
                PictureDocument& document, StageClock& clock) {
  if (!IsWindow(target)) {
    Report(output, IDS_CLI_WINDOW_GONE);
    return kCliCaptureFailed;
  }
  const Rect screen = RectOf(GetScreenArea());
  const bool desktop = target == GetDesktopWindow();
  const Rect bounds = desktop ? screen : RectOf(GetFrameBounds(target));
  if (IntersectRects(screen, bounds).IsEmpty()) {
    Report(output, IDS_CLI_OFF_SCREEN);
    return kCliCaptureFailed;
  }
  clock.Restart();
  FirstQueryMark windows;
  ShotOutcome outcome;
  const bool grabbed =
      document.Capture(target, options.cursor, windows, ShotRulesOf(options), outcome);
  if (windows.At() != 0) clock.MarkAt("grab", windows.At());
  clock.Mark("walk");
  if (const int code = ReportShotProblem(outcome, output); code != kCliDone) return code;
  if (!grabbed || !IsWindow(target) || !document.HasPicture()) {
    Report(output, IsWindow(target) ? IDS_CLI_GRAB_FAILED : IDS_CLI_WINDOW_GONE);
    return kCliCaptureFailed;
  }
  for (const CliStep& step : options.steps) {
    if (!ApplyStep(step, document)) {
      Report(output, IDS_CLI_STEP_FAILED);
      return kCliCaptureFailed;
    }
  }
  clock.Mark("steps");
  return kCliDone;
}

// The part of the picture `shot` saves, in the coordinates of the picture after the steps.
int ShotScope(const CliShot& shot, const PictureDocument& document, CliOutput& output,
              Rect& scope) {
  const ControlSnapshot& snapshot = document.Snapshot();
  const Rect whole = document.Current().Bounds();
  Rect wanted = whole;
  if (shot.control) {
    const std::vector<uint32_t> named = ResolveControlPath(snapshot, *shot.control);
    if (named.size() != 1) {
      Report(output, named.empty() ? IDS_CLI_NO_CONTROL : IDS_CLI_SEVERAL_CONTROLS, *shot.control);
      const std::vector<std::u16string> paths = ControlPaths(snapshot);
      for (uint32_t index : named) {
        std::string line = "#";
        line += std::to_string(index);
        line += "  ";
        line += Utf8FromUtf16(paths[index]);
        line += '\n';
        output.Err(line);
      }
      return kCliNotFound;
    }
    wanted = document.ControlRect(snapshot.items[named[0]].entry);
  } else if (shot.range) {
    wanted = *shot.range;
  }
  scope = IntersectRects(wanted, whole);
  if (scope.IsEmpty()) {
    const std::string text = std::to_string(wanted.left) + "," + std::to_string(wanted.top) + "," +
                             std::to_string(wanted.Width()) + "," + std::to_string(wanted.Height());
    Report(output, IDS_CLI_RANGE_OUTSIDE, Utf16FromUtf8(text));
    return kCliCaptureFailed;
  }
  return kCliDone;
}

ControlMapHtmlLabels HtmlLabels() {
  return ControlMapHtmlLabels{LoadResourceText(IDS_MAP_TITLE),   LoadResourceText(IDS_MAP_INDEX),
                              LoadResourceText(IDS_MAP_PARENT),  LoadResourceText(IDS_MAP_KIND),
                              LoadResourceText(IDS_MAP_CAPTION), LoadResourceText(IDS_MAP_CLASS),
                              LoadResourceText(IDS_MAP_X),       LoadResourceText(IDS_MAP_Y),
                              LoadResourceText(IDS_MAP_WIDTH),   LoadResourceText(IDS_MAP_HEIGHT),
                              LoadResourceText(IDS_MAP_PATH)};
}

std::span<const uint8_t> BytesOf(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

}  // namespace

int RunCapture(const CliOptions& options, CliOutput& output) {
  StageClock clock;
  clock.AddStartup();
  HWND target = nullptr;
  if (const int code = FindCaptureWindowWaiting(options, output, target); code != kCliDone) {
    return code;
  }
  clock.Mark("find");
  if (options.delayMilliseconds > 0) Sleep(options.delayMilliseconds);

  PictureDocument document;
  if (const int code = TakePicture(target, options, output, document, clock); code != kCliDone) {
    return code;
  }
  // Every shot is checked before any is cut, so a wrong path in the last one writes nothing.
  std::vector<Rect> scopes(options.shots.size());
  for (size_t i = 0; i < options.shots.size(); ++i) {
    if (const int code = ShotScope(options.shots[i], document, output, scopes[i]);
        code != kCliDone) {
      return code;
    }
  }

  struct Encoded {
    std::vector<uint8_t> picture;
    std::string map;
  };
  std::vector<Encoded> encoded(options.shots.size());
  for (size_t i = 0; i < options.shots.size(); ++i) {
    const CliShot& shot = options.shots[i];
    PackedDib part;
    if (!document.CropToDib(scopes[i], part)) {
      Report(output, IDS_CLI_STEP_FAILED);
      return kCliCaptureFailed;
    }
    clock.Add("crop");
    const bool done = shot.outType == PictureFileType::kPng
                          ? DibEncodePng(part, encoded[i].picture)
                          : DibEncodeBmpFile(part, encoded[i].picture);
    if (!done) {
      Report(output, IDS_CLI_STEP_FAILED);
      return kCliCaptureFailed;
    }
    clock.Add("encode");
    if (shot.map) {
      const ControlMap map =
          BuildControlMap(document.Snapshot(), document.Orientation(), scopes[i]);
      if (shot.mapType == MapFileType::kJson) {
        encoded[i].map = ControlMapJson(map);
      } else {
        const std::u16string url =
            RelativeFileUrl(FolderOf(FullPath(*shot.map)), FullPath(shot.out));
        encoded[i].map = ControlMapHtml(map, url, HtmlLabels());
      }
      clock.Add("map");
    }
  }

  // Every file is complete under a temporary name before any replaces anything.
  std::vector<PendingFile> pending(options.shots.size() * 2);
  const auto failed = [&](const std::u16string& path, DWORD error) {
    Report(output, IDS_CLI_WRITE_FAILED, path, SystemErrorText(error));
    return kCliWriteFailed;
  };
  for (size_t i = 0; i < options.shots.size(); ++i) {
    const CliShot& shot = options.shots[i];
    if (!pending[2 * i].Prepare(Wide(shot.out), encoded[i].picture)) {
      return failed(shot.out, pending[2 * i].Error());
    }
    if (shot.map && !pending[2 * i + 1].Prepare(Wide(*shot.map), BytesOf(encoded[i].map))) {
      return failed(*shot.map, pending[2 * i + 1].Error());
    }
  }
  for (size_t i = 0; i < options.shots.size(); ++i) {
    const CliShot& shot = options.shots[i];
    if (!pending[2 * i].Commit()) return failed(shot.out, pending[2 * i].Error());
    if (shot.map && !pending[2 * i + 1].Commit()) {
      return failed(*shot.map, pending[2 * i + 1].Error());
    }
  }
  clock.Mark("write");
  if (options.timings) output.Out(clock.Text());
  return kCliDone;
}
