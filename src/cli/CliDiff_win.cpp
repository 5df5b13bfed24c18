/*
 * Compares two picture files, and the control maps beside them where those can be read, then
 * prints the verdict. RunDiff loads everything into its own buffers, and the sides given to
 * CompareShot are views into them. The single ShotReport that comes back supplies the console
 * text, the optional report folder and the exit code. A picture that cannot be read ends the run,
 * while a map that cannot be read is left out of the comparison.
 */
#include "cli/CliDiff.h"

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "capture/ControlMap.h"
#include "cli/CliRun.h"
#include "cli/ShotFiles.h"
#include "report/ChangeReport.h"
#include "resource.h"
#include "shot/ShotRender.h"
#include "text/MarkupText.h"
#include "transfer/FileReplace.h"
#include "ui/ResourceLanguage.h"
#include "ui/WideText.h"

namespace {

// The size limit passed for pictures and maps alike, 2^31 bytes. The size_t cast matters: shifting
// a plain int this far would leave its positive range.
constexpr size_t kLargestCompared = size_t(1) << 31;

std::string Text(int id, std::u16string_view first = {}, std::u16string_view second = {}) {
  return Utf8FromUtf16(FillMessage(ToU16(LoadResString(UINT(id))), first, second));
}

// The map beside a picture: the same name with ".json".
std::u16string MapBeside(const std::u16string& picture) {
  // A dot counts as an extension only after the last separator. "v1.2/shot" becomes
  // "v1.2/shot.json", not "v1.json", and "out/shot.png" becomes "out/shot.json".
  const size_t slash = picture.find_last_of(u"\\/");
  const size_t dot = picture.rfind(u'.');
  const bool hasExtension =
      dot != std::u16string::npos && (slash == std::u16string::npos || dot > slash);
  return (hasExtension ? picture.substr(0, dot) : picture) + u".json";
}

// Prints position and size, not two corners: left 10, top 20, right 110, bottom 70 gives
// "10,20,100,50".
std::string RectText(const Rect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.Width()) +
         "," + std::to_string(r.Height());
}

// What changed, a line each, for a reader of the console.
std::string Describe(const ShotReport& shot) {
  std::string out;
  // The pixel result is optional; without it the text starts with the control lines.
  if (shot.pixels) {
    const PictureDiff& d = *shot.pixels;
    if (d.SizeChanged()) {
      out += "size " + std::to_string(d.oldWidth) + "x" + std::to_string(d.oldHeight) + " -> " +
             std::to_string(d.newWidth) + "x" + std::to_string(d.newHeight) + "\n";
    }
    if (d.changedPixels > 0) out += std::to_string(d.changedPixels) + " pixels changed\n";
    for (const ChangedArea& area : d.areas) {
      out += "  " + RectText(area.box);
      if (!area.path.empty()) out += "  in " + Utf8FromUtf16(area.path);
      out += "\n";
    }
  }
  for (const ControlChange& c : shot.controls) {
    std::string what;
    // The flags combine, so one control gets one line with every change on it, such as "PATH:
    // moved by 4,0 resized".
    if (c.what & kControlAdded) what += " added";
    if (c.what & kControlRemoved) what += " removed";
    if (c.what & kControlMoved)
      what += " moved by " + std::to_string(c.Dx()) + "," + std::to_string(c.Dy());
    if (c.what & kControlResized) what += " resized";
    if (c.what & kControlCaptionChanged) what += " caption changed";
    if (c.what & kControlKindChanged) what += " kind changed";
    out += Utf8FromUtf16(c.Path()) + ":" + what + "\n";
  }
  if (shot.nature == ChangeNature::kTextOnly) out += "text only\n";
  if (shot.nature == ChangeNature::kPixelsOnly) out += "pixels only\n";
  return out;
}

}  // namespace

int RunDiff(const CliOptions& options, CliOutput& output) {
  // Both entries are read without a check here, so the parsed options must hold two files.
  const std::u16string& oldPath = options.files[0];
  const std::u16string& newPath = options.files[1];
  std::vector<uint8_t> pictures[2];
  std::optional<std::vector<uint8_t>> maps[2];
  std::optional<PictureFileType> types[2];
  const std::u16string* paths[2] = {&oldPath, &newPath};
  for (int i = 0; i < 2; ++i) {
    // The type comes from the name alone and is settled before any reading. The lambda below
    // dereferences types[i], which relies on this refusal.
    types[i] = PictureFileTypeOf(*paths[i]);
    if (!types[i]) {
      WriteUsageError(output, CliMessage{IDS_CLI_PICTURE_EXTENSION, *paths[i]});
      return kCliUsage;
    }
    DWORD error = 0;
    if (ReadExistingFile(ToWide(*paths[i]), kLargestCompared, pictures[i], error) !=
        ExistingFile::kRead) {
      output.Err(Text(IDS_DIFF_UNREADABLE, *paths[i], SystemErrorText(error)) + "\n");
      return kCliUsage;
    }
    std::vector<uint8_t> map;
    // Any result but kRead leaves maps[i] empty, and that side is then compared without controls.
    if (ReadExistingFile(ToWide(MapBeside(*paths[i])), kLargestCompared, map, error) ==
        ExistingFile::kRead) {
      maps[i] = std::move(map);
    }
  }
  // Builds a side without copying: the span and string_view point into pictures and maps, which
  // must stay unchanged until CompareShot returns.
  const auto side = [&](int i) {
    ShotSide s{std::span<const uint8_t>(pictures[i]), *types[i], std::nullopt};
    if (maps[i])
      s.map = std::string_view(reinterpret_cast<const char*>(maps[i]->data()), maps[i]->size());
    return s;
  };
  ShotReport shot;
  CompareShot(side(0), side(1), {}, shot);
  shot.name = newPath;
  shot.files = {newPath};
  if (shot.oldPictureUnreadable || (shot.status == ShotStatus::kChanged && !shot.pixels)) {
    output.Err(Text(IDS_DIFF_UNREADABLE, oldPath, u"") + "\n");
  }
  // Taken now because shot is moved into the report below, yet the exit code still needs the
  // answer. Describe has to run before that move too.
  const bool same = shot.status == ShotStatus::kUnchanged;
  output.Out(same ? "same\n" : "differ\n" + Describe(shot));
  if (!options.reportFolder.empty()) {
    RunReport report;
    report.title = oldPath + u" \u2192 " + newPath;
    report.shots.push_back(std::move(shot));
    // A report that cannot be written replaces the verdict's exit code, though the verdict has
    // already been printed.
    if (const int code = WriteReportFolder(report, options.reportFolder, output);
        code != kCliDone) {
      return code;
    }
  }
  return same ? kCliDone : kCliChanged;
}
