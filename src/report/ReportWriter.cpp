/*
 * Turns a run of shots into the files of a change report: report.json for programs, report.html
 * for readers, and the pictures, all built in memory and returned as names with bytes. WriteReport
 * calls ReportJson and ReportHtml, whose helpers append to one growing string, and then adds the
 * pictures. The JSON uses fixed English words, while the page takes its wording from ReportLabels.
 * A shot's index in the run ties the outputs together, because picture names and page anchors are
 * made from it, so helpers must be given that index and not a position in a sorted or filtered
 * list.
 */
#include "report/ReportWriter.h"

#include <initializer_list>

#include "capture/ControlMap.h"
#include "geometry/TextFormat.h"
#include "text/MarkupText.h"

namespace {

// Widens byte by byte, which is right only for 7-bit text; UTF-8 beyond that would come out as
// wrong characters. It is meant for formatted numbers and fixed words, not for captions or names.
std::u16string Ascii(std::string_view text) {
  return std::u16string(text.begin(), text.end());
}

std::u16string Number(long long value) {
  return Ascii(Format("%lld", value));
}
std::u16string Unsigned(uint64_t value) {
  // The cast gives %llu the type it names, since uint64_t is unsigned long on some platforms.
  return Ascii(Format("%llu", static_cast<unsigned long long>(value)));
}
std::u16string Signed(long long value) {
  // The plus flag keeps the direction of a move visible: 5 gives "+5", -3 gives "-3" and 0 gives
  // "+0".
  return Ascii(Format("%+lld", value));
}

// `text` with %1 to %9 replaced by the arguments and "%%" by one percent sign. Arguments are
// inserted as they are, never read as templates.
std::u16string Fill(std::u16string_view text, std::initializer_list<std::u16string_view> args) {
  std::u16string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'%' && i + 1 < text.size()) {
      const char16_t next = text[i + 1];
      if (next == u'%') {
        out += u'%';
        ++i;
        continue;
      }
      // "%1" is index 0. The bound is tested before the access, since reading past the end of the
      // list would be undefined.
      if (next >= u'1' && next <= u'9' && size_t(next - u'1') < args.size()) {
        out += *(args.begin() + (next - u'1'));
        ++i;
        continue;
      }
    }
    // A placeholder without an argument ends up here and stays as written: with the single
    // argument "3", "%1 of %2" gives "3 of %2". A percent sign at the end of the text is kept too.
    out += text[i];
  }
  return out;
}

std::u16string SizeText(long long width, long long height) {
  return Number(width) + u" \u00D7 " + Number(height);
}

// Gives a position and a size, not four edges: left 10, top 20, width 100 and height 30 read "10,
// 20, 100 × 30".
std::u16string BoxText(const Rect& r) {
  return Number(r.left) + u", " + Number(r.top) + u", " + SizeText(r.Width(), r.Height());
}

// These words are values in report.json and also CSS classes in the page, where section.failed has
// its own style. Changing one means changing the style sheet and whatever reads the JSON. They do
// not follow the program's language.
const char* StatusWord(ShotStatus status) {
  switch (status) {
    case ShotStatus::kNew: return "new";
    case ShotStatus::kChanged: return "changed";
    case ShotStatus::kUnchanged: return "unchanged";
    case ShotStatus::kFailed: return "failed";
  }
  // Reached only by a value outside the enumerators. Leaving out a default case lets compilers
  // warn when a new enumerator is not handled.
  return "failed";
}

const char* NatureWord(ChangeNature nature) {
  switch (nature) {
    case ChangeNature::kNone: return "none";
    case ChangeNature::kTextOnly: return "text only";
    case ChangeNature::kPixelsOnly: return "pixels only";
    case ChangeNature::kControls: return "controls";
    case ChangeNature::kUnknown: return "unknown";
  }
  return "unknown";
}

const char* MapsWord(MapComparison maps) {
  switch (maps) {
    case MapComparison::kCompared: return "compared";
    case MapComparison::kMissing: return "missing";
    case MapComparison::kOldUnreadable: return "old-unreadable";
    case MapComparison::kNewUnreadable: return "new-unreadable";
  }
  return "missing";
}

const char* FaultWord(ControlMapFault fault) {
  switch (fault) {
    case ControlMapFault::kNone: return "none";
    case ControlMapFault::kTooLarge: return "too-large";
    case ControlMapFault::kTooDeep: return "too-deep";
    case ControlMapFault::kNotJson: return "not-json";
    case ControlMapFault::kNotAControlMap: return "not-a-control-map";
    case ControlMapFault::kVersion: return "version";
    case ControlMapFault::kBadField: return "bad-field";
  }
  return "none";
}

// One row ties a change flag to its JSON word and, through a pointer to member, to its label in
// whichever language was loaded.
struct ChangeWord {
  uint32_t flag;
  const char* json;
  std::u16string ReportLabels::*label;
};
// JsonShot and ChangeText both walk these rows, so row order is word order: a control that moved
// and got a new caption gives "moved", then "caption". A flag without a row would be left out of
// both outputs with no error.
constexpr ChangeWord kChangeWords[] = {
    {kControlAdded, "added", &ReportLabels::added},
    {kControlRemoved, "removed", &ReportLabels::removed},
    {kControlMoved, "moved", &ReportLabels::moved},
    {kControlResized, "resized", &ReportLabels::resized},
    {kControlCaptionChanged, "caption", &ReportLabels::captionChanged},
    {kControlKindChanged, "kind", &ReportLabels::kindChanged},
};

const char* PictureExtension(PictureFileType type) {
  return type == PictureFileType::kBmp ? ".bmp" : ".png";
}

struct ShotPictures {
  std::u16string before, after, diff;  // names in the report's folder; empty: none
};

// The JSON, the page and WriteReport all ask here with the same index and shot, so their names for
// a picture agree. A picture without bytes gets an empty name, which callers take as no picture.
ShotPictures PicturesOf(size_t index, const ShotReport& shot) {
  ShotPictures names;
  if (!shot.before.bytes.empty()) {
    names.before = ReportPictureName(index, shot.name, u"before", shot.before.type);
  }
  if (!shot.after.bytes.empty()) {
    names.after = ReportPictureName(index, shot.name, u"after", shot.after.type);
  }
  if (!shot.diff.bytes.empty()) {
    // The name ends in .png whatever the shot holds, so diff.bytes must be a PNG file.
    names.diff = ReportPictureName(index, shot.name, u"diff", PictureFileType::kPng);
  }
  return names;
}

// ---- report.json

void JsonRect(std::string& out, const Rect& r) {
  out += Format("{\"x\": %d, \"y\": %d, \"width\": %lld, \"height\": %lld}", r.left, r.top,
                static_cast<long long>(r.Width()), static_cast<long long>(r.Height()));
}

void JsonControlSide(std::string& out, const std::u16string& path, ControlKind kind,
                     const std::u16string& className, const std::u16string& caption,
                     const Rect& rect) {
  // Texts go through AppendJsonString, which supplies the quotes. The kind is put between literal
  // quotes as it is, so kind names must hold nothing that JSON would need escaped.
  out += "{\"path\": ";
  AppendJsonString(out, path);
  out += ", \"kind\": \"";
  out += ControlKindName(kind);
  out += "\", \"class\": ";
  AppendJsonString(out, className);
  out += ", \"caption\": ";
  AppendJsonString(out, caption);
  out += ", \"rect\": ";
  JsonRect(out, rect);
  out += "}";
}

void JsonPixels(std::string& out, const PictureDiff& d) {
  out += Format("{\"before\": {\"width\": %d, \"height\": %d}", d.oldWidth, d.oldHeight);
  out += Format(", \"after\": {\"width\": %d, \"height\": %d}", d.newWidth, d.newHeight);
  out += ", \"sizeChanged\": ";
  out += d.SizeChanged() ? "true" : "false";
  out += Format(", \"changedPixels\": %llu,\n      \"areas\": [",
                static_cast<unsigned long long>(d.changedPixels));
  for (size_t i = 0; i < d.areas.size(); ++i) {
    const ChangedArea& a = d.areas[i];
    out += i == 0 ? "\n        {\"rect\": " : ",\n        {\"rect\": ";
    JsonRect(out, a.box);
    out += Format(", \"pixels\": %llu, \"control\": ", static_cast<unsigned long long>(a.pixels));
    // A negative index means the area belongs to no control. The null keeps that apart from a
    // control whose path is an empty string.
    if (a.control >= 0) {
      AppendJsonString(out, a.path);
      out += ", \"ids\": ";
      AppendJsonString(out, a.ids);
    } else {
      out += "null, \"ids\": \"\"";
    }
    out += "}";
  }
  out += d.areas.empty() ? "]" : "\n      ]";
  out += ", \"ignored\": [";
  for (size_t i = 0; i < d.ignored.size(); ++i) {
    if (i > 0) out += ", ";
    JsonRect(out, d.ignored[i]);
  }
  out += "]}";
}

// The keys depend on the status: failed and unchanged shots end after "files", new shots end after
// "pictures", and changed shots go on to the comparison. Each early return has to close the shot's
// brace itself.
void JsonShot(std::string& out, size_t index, const ShotReport& shot) {
  out += "    {\"name\": ";
  AppendJsonString(out, shot.name);
  out += ", \"status\": \"";
  out += StatusWord(shot.status);
  out += "\"";
  if (shot.status == ShotStatus::kFailed) {
    out += ", \"reason\": ";
    AppendJsonString(out, shot.reason);
  }
  out += ", \"files\": [";
  for (size_t i = 0; i < shot.files.size(); ++i) {
    if (i > 0) out += ", ";
    AppendJsonString(out, shot.files[i]);
  }
  out += "]";
  if (shot.status != ShotStatus::kChanged && shot.status != ShotStatus::kNew) {
    out += "}";
    return;
  }
  out += ",\n     \"pictures\": {";
  const ShotPictures names = PicturesOf(index, shot);
  // Commas follow what has been written, not the position in the list, because "before" may be
  // skipped: a shot with only an after picture gives {"after": "..."}.
  bool first = true;
  for (const auto& [key, name] :
       {std::pair{"before", &names.before}, std::pair{"after", &names.after},
        std::pair{"diff", &names.diff}}) {
    if (name->empty()) continue;
    out += first ? "\"" : ", \"";
    first = false;
    out += key;
    out += "\": ";
    AppendJsonString(out, *name);
  }
  out += "}";
  if (shot.status == ShotStatus::kNew) {
    out += "}";
    return;
  }
  out += ", \"nature\": \"";
  out += NatureWord(shot.nature);
  out += "\",\n     \"oldPictureUnreadable\": ";
  out += shot.oldPictureUnreadable ? "true" : "false";
  out += ", \"pixels\": ";
  // Null says there is no pixel comparison, which is different from a comparison that found 0
  // changed pixels.
  if (shot.pixels) {
    JsonPixels(out, *shot.pixels);
  } else {
    out += "null";
  }
  out += ",\n     \"maps\": \"";
  out += MapsWord(shot.maps);
  out += "\"";
  // The key "mapProblem" exists only for an unreadable map; a missing map is told by the word in
  // "maps" alone.
  if (shot.maps == MapComparison::kOldUnreadable || shot.maps == MapComparison::kNewUnreadable) {
    out += ", \"mapProblem\": {\"fault\": \"";
    out += FaultWord(shot.mapError.fault);
    out += "\", \"field\": ";
    AppendJsonString(out, Ascii(shot.mapError.field));
    out += "}";
  }
  out += ", \"controls\": [";
  for (size_t i = 0; i < shot.controls.size(); ++i) {
    const ControlChange& c = shot.controls[i];
    out += i == 0 ? "\n       {\"change\": [" : ",\n       {\"change\": [";
    bool firstWord = true;
    for (const ChangeWord& w : kChangeWords) {
      if ((c.what & w.flag) == 0) continue;
      out += firstWord ? "\"" : ", \"";
      firstWord = false;
      out += w.json;
      out += "\"";
    }
    out += "], \"path\": ";
    AppendJsonString(out, c.Path());
    out += ", \"ids\": ";
    AppendJsonString(out, c.ids);
    // The key "moved" is left out when the flag is not set, so readers of the JSON must treat it
    // as optional.
    if (c.what & kControlMoved)
      out += Format(", \"moved\": {\"x\": %lld, \"y\": %lld}", static_cast<long long>(c.Dx()),
                    static_cast<long long>(c.Dy()));
    out += ", \"before\": ";
    // A negative entry index means the control has no such side. Null is written for it, so
    // "before" and "after" are present in each entry.
    if (c.oldEntry >= 0) {
      JsonControlSide(out, c.oldPath, c.oldKind, c.oldClass, c.oldCaption, c.oldRect);
    } else {
      out += "null";
    }
    out += ", \"after\": ";
    if (c.newEntry >= 0) {
      JsonControlSide(out, c.newPath, c.newKind, c.newClass, c.newCaption, c.newRect);
    } else {
      out += "null";
    }
    out += "}";
  }
  // The final brace closes the shot that was opened on the first line of this function.
  out += shot.controls.empty() ? "]}" : "\n     ]}";
}

// ---- report.html

void Html(std::string& out, std::u16string_view text) {
  AppendHtmlText(out, text);
}

void HtmlFigure(std::string& out, const std::u16string& src, const std::u16string& caption,
                int32_t width, int32_t height) {
  out += "<figure><img src=\"";
  Html(out, src);
  out += "\"";
  // With both sizes given, a browser can keep room for the picture before it has loaded. Zeros,
  // passed when there is no pixel comparison, leave the attributes out.
  if (width > 0 && height > 0) out += Format(" width=\"%d\" height=\"%d\"", width, height);
  out += " alt=\"";
  Html(out, caption);
  out += "\"><figcaption>";
  Html(out, caption);
  out += "</figcaption></figure>\n";
}

void HtmlControlSide(std::string& out, ControlKind kind, const std::u16string& className,
                     const std::u16string& caption, const Rect& rect) {
  out += "<td>";
  if (!caption.empty()) {
    // The curly quotes are appended as bytes of a narrow literal. The page declares UTF-8, so the
    // execution character set must be UTF-8 as well.
    out += "\u201C";
    Html(out, caption);
    out += "\u201D<br>";
  }
  const std::string_view kindName = ControlKindName(kind);
  Html(out, Ascii(kindName));
  out += " (";
  Html(out, className);
  out += ")<br>";
  Html(out, BoxText(rect));
  out += "</td>";
}

std::u16string ChangeText(const ControlChange& c, const ReportLabels& labels) {
  std::u16string text;
  for (const ChangeWord& w : kChangeWords) {
    if ((c.what & w.flag) == 0) continue;
    if (!text.empty()) text += u", ";
    // Only the moved label is a template. A move by 4 and -2 passes "+4" and "-2"; the temporaries
    // live until Fill has returned its own string.
    text += w.flag == kControlMoved ? Fill(labels.moved, {Signed(c.Dx()), Signed(c.Dy())})
                                    : labels.*w.label;
  }
  return text;
}

void HtmlControls(std::string& out, const ShotReport& shot, const ReportLabels& labels) {
  // Without this, a shot with no control changes would show a table with headings and no rows.
  if (shot.controls.empty()) return;
  out += "<table class=\"controls\">\n<caption>";
  Html(out, labels.controls);
  out += "</caption>\n<thead><tr>";
  for (const std::u16string* heading :
       {&labels.change, &labels.control, &labels.before, &labels.after}) {
    out += "<th>";
    Html(out, *heading);
    out += "</th>";
  }
  out += "</tr></thead>\n<tbody>\n";
  for (const ControlChange& c : shot.controls) {
    out += "<tr><td>";
    Html(out, ChangeText(c, labels));
    out += "</td><td><code>";
    Html(out, c.Path());
    out += "</code></td>";
    if (c.oldEntry >= 0) {
      HtmlControlSide(out, c.oldKind, c.oldClass, c.oldCaption, c.oldRect);
    } else {
      out += "<td></td>";
    }
    if (c.newEntry >= 0) {
      HtmlControlSide(out, c.newKind, c.newClass, c.newCaption, c.newRect);
    } else {
      out += "<td></td>";
    }
    out += "</tr>\n";
  }
  out += "</tbody>\n</table>\n";
}

void HtmlFiles(std::string& out, const ShotReport& shot) {
  for (size_t i = 0; i < shot.files.size(); ++i) {
    // The leading space parts the first name from the text before it, so callers add none. Two
    // files give " <code>a</code>, <code>b</code>", and no files give nothing.
    out += i == 0 ? " <code>" : ", <code>";
    Html(out, shot.files[i]);
    out += "</code>";
  }
}

void HtmlNote(std::string& out, const std::u16string& text) {
  out += "<p class=\"note\">";
  Html(out, text);
  out += "</p>\n";
}

void HtmlShot(std::string& out, size_t index, const ShotReport& shot, const ReportLabels& labels) {
  // Anchors count from 1, like the numbers in picture names: index 0 is shot-1 here and 001 there.
  out += Format("<section class=\"shot %s\" id=\"shot-%zu\">\n<h2>", StatusWord(shot.status),
                index + 1);
  Html(out, shot.name);
  out += "</h2>\n<p class=\"status\"><strong>";
  switch (shot.status) {
    case ShotStatus::kNew: Html(out, labels.statusNew); break;
    case ShotStatus::kChanged: Html(out, labels.statusChanged); break;
    case ShotStatus::kUnchanged: Html(out, labels.statusUnchanged); break;
    // Values are filled in first and the whole text is escaped afterwards, here and in the notes
    // below. An argument that was already escaped would be escaped twice.
    case ShotStatus::kFailed: Html(out, Fill(labels.statusFailed, {shot.reason})); break;
  }
  out += "</strong>";
  // The bracketed words are added for these two natures only; a changed shot of another nature
  // shows just its status.
  if (shot.status == ShotStatus::kChanged && shot.nature == ChangeNature::kTextOnly) {
    out += " (";
    Html(out, labels.textOnly);
    out += ")";
  } else if (shot.status == ShotStatus::kChanged && shot.nature == ChangeNature::kPixelsOnly) {
    out += " (";
    Html(out, labels.pixelsOnly);
    out += ")";
  }
  HtmlFiles(out, shot);
  out += "</p>\n";
  if (shot.oldPictureUnreadable) HtmlNote(out, labels.oldPictureUnreadable);
  if (shot.maps == MapComparison::kOldUnreadable) HtmlNote(out, labels.oldMapUnreadable);
  if (shot.maps == MapComparison::kNewUnreadable) HtmlNote(out, labels.newMapUnreadable);
  // These stay 0 when the shot has no pixel comparison, and HtmlFigure then writes no size for the
  // pictures.
  int32_t oldWidth = 0, oldHeight = 0, newWidth = 0, newHeight = 0, diffWidth = 0, diffHeight = 0;
  if (shot.pixels) {
    const PictureDiff& d = *shot.pixels;
    oldWidth = d.oldWidth;
    oldHeight = d.oldHeight;
    newWidth = d.newWidth;
    newHeight = d.newHeight;
    // Right and bottom serve as width and height, which holds for an area that starts at 0, 0.
    diffWidth = d.CommonArea().right;
    diffHeight = d.CommonArea().bottom;
    const std::u16string newSize = SizeText(d.newWidth, d.newHeight);
    HtmlNote(out, d.SizeChanged()
                      ? Fill(labels.sizeChanged, {SizeText(d.oldWidth, d.oldHeight), newSize})
                      : Fill(labels.size, {newSize}));
    // With a new size but 0 changed pixels, the page shows both sizes and no list of areas.
    if (d.changedPixels != 0) {
      HtmlNote(out, Fill(labels.changedPixels, {Unsigned(d.changedPixels)}));
      out += "<ul class=\"areas\">\n";
      for (const ChangedArea& a : d.areas) {
        out += "<li>";
        const std::u16string box = BoxText(a.box);
        const std::u16string pixels = Unsigned(a.pixels);
        if (a.control >= 0) {
          // An empty path is shown as a pair of quotes, so that the sentence has no gap where the
          // path belongs.
          const std::u16string path = a.path.empty() ? u"\"\"" : a.path;
          Html(out, Fill(labels.areaInControl, {box, pixels, path}));
        } else {
          Html(out, Fill(labels.areaNoControl, {box, pixels}));
        }
        out += "</li>\n";
      }
      out += "</ul>\n";
    }
  }
  const ShotPictures names = PicturesOf(index, shot);
  // Avoids an empty pictures block when the shot has none of the three.
  if (!names.before.empty() || !names.after.empty() || !names.diff.empty()) {
    out += "<div class=\"pictures\">\n";
    if (!names.before.empty()) HtmlFigure(out, names.before, labels.before, oldWidth, oldHeight);
    if (!names.after.empty()) HtmlFigure(out, names.after, labels.after, newWidth, newHeight);
    if (!names.diff.empty()) {
      HtmlFigure(out, names.diff, labels.difference, diffWidth, diffHeight);
    }
    out += "</div>\n";
  }
  HtmlControls(out, shot, labels);
  out += "</section>\n";
}

}  // namespace

// Builds a relative path that is both a file name and a link in the page. Index 0, name
// "Main.Window", "before" and a PNG give "pictures/001-Main_Window-before.png". The number keeps
// names apart, since "a.b" and "a b" both reduce to "a_b"; `which` is added unreduced, so it must
// already suit a file name.
std::u16string ReportPictureName(size_t shot, std::u16string_view name, std::u16string_view which,
                                 PictureFileType type) {
  std::u16string reduced;
  for (char16_t c : name) {
    // Limits the name part to 40 UTF-16 units; the number, `which` and the extension come on top.
    if (reduced.size() >= 40) break;
    const bool keep = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                      (c >= u'0' && c <= u'9') || c == u'-' || c == u'_';
    // Works on UTF-16 units, so a character outside the basic plane turns into two underscores.
    reduced += keep ? c : u'_';
  }
  // Three digits are a minimum, not a limit: index 999 gives 1000.
  std::u16string out = u"pictures/" + Ascii(Format("%03zu", shot + 1));
  // An empty name leaves out its hyphen as well, as in "pictures/001-before.png".
  if (!reduced.empty()) out += u"-" + reduced;
  out += u"-";
  out += which;
  out += Ascii(PictureExtension(type));
  return out;
}

// Lists the shots in run order, unlike the page, which groups them by status. The count held in
// counts.added is written under the key "new".
std::string ReportJson(const RunReport& run) {
  const RunCounts counts = CountShots(run);
  std::string out = "{\n";
  out += Format("  \"format\": \"zephic-change-report\",\n  \"version\": %d,\n  \"title\": ",
                kReportFormatVersion);
  AppendJsonString(out, run.title);
  out += Format(
      ",\n  \"summary\": {\"shots\": %zu, \"unchanged\": %zu, \"changed\": %zu, \"new\": %zu, "
      "\"failed\": %zu},\n  \"shots\": [",
      counts.shots, counts.unchanged, counts.changed, counts.added, counts.failed);
  for (size_t i = 0; i < run.shots.size(); ++i) {
    out += i == 0 ? "\n" : ",\n";
    JsonShot(out, i, run.shots[i]);
  }
  // An empty run closes the list at once as "[]", so the output is still valid JSON.
  out += run.shots.empty() ? "]\n}\n" : "\n  ]\n}\n";
  return out;
}

std::string ReportHtml(const RunReport& run, const ReportLabels& labels) {
  std::string out = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>";
  Html(out, labels.title);
  if (!run.title.empty()) {
    out += " \u2014 ";
    Html(out, run.title);
  }
  out +=
      "</title>\n<style>\n"
      "body { font-family: sans-serif; margin: 1em 2em; }\n"
      "section.shot { border-top: 1px solid #999; padding: 0.5em 0 1em; }\n"
      "section.failed h2 { color: #b00000; }\n"
      ".pictures { display: flex; flex-wrap: wrap; gap: 1em; align-items: flex-start; }\n"
      "figure { margin: 0; max-width: 100%; }\n"
      "figure img { display: block; max-width: 100%; height: auto; border: 1px solid #999; }\n"
      "table { border-collapse: collapse; margin-top: 1em; }\n"
      "caption { text-align: left; font-weight: bold; }\n"
      "th, td { border: 1px solid #999; padding: 2px 6px; text-align: left; "
      "vertical-align: top; }\n"
      "</style>\n</head>\n<body>\n<h1>";
  Html(out, labels.title);
  out += "</h1>\n";
  if (!run.title.empty()) {
    out += "<p class=\"run\">";
    Html(out, run.title);
    out += "</p>\n";
  }
  const RunCounts counts = CountShots(run);
  out += "<p class=\"summary\">";
  // The order of the values is fixed for the label in each language: %1 is all shots, %2
  // unchanged, %3 changed, %4 new and %5 failed.
  Html(out, Fill(labels.summary,
                 {Unsigned(counts.shots), Unsigned(counts.unchanged), Unsigned(counts.changed),
                  Unsigned(counts.added), Unsigned(counts.failed)}));
  out += "</p>\n";
  // What needs a reader's eye first: what failed, then what changed, then what is new.
  for (const ShotStatus status : {ShotStatus::kFailed, ShotStatus::kChanged, ShotStatus::kNew}) {
    for (size_t i = 0; i < run.shots.size(); ++i) {
      if (run.shots[i].status == status) HtmlShot(out, i, run.shots[i], labels);
    }
  }
  // Unchanged shots get one list line each, without pictures. Their anchors have the same form as
  // those of the sections, so a link to shot-3 does not depend on the shot's status.
  if (counts.unchanged != 0) {
    out += "<section class=\"unchanged\">\n<h2>";
    Html(out, labels.unchangedHeading);
    out += "</h2>\n<ul>\n";
    for (size_t i = 0; i < run.shots.size(); ++i) {
      const ShotReport& shot = run.shots[i];
      if (shot.status != ShotStatus::kUnchanged) continue;
      out += Format("<li id=\"shot-%zu\">", i + 1);
      Html(out, shot.name);
      HtmlFiles(out, shot);
      out += "</li>\n";
    }
    out += "</ul>\n</section>\n";
  }
  out += "</body>\n</html>\n";
  return out;
}

// Only builds the list and leaves the saving to the caller. The two text files come first, then
// the pictures in run order. Names may contain the folder "pictures/", which has to exist before
// such a file can be saved.
std::vector<ReportFile> WriteReport(const RunReport& run, const ReportLabels& labels) {
  std::vector<ReportFile> files;
  auto text = [](std::u16string name, const std::string& bytes) {
    // Copies the string's bytes without a terminating zero.
    return ReportFile{std::move(name), std::vector<uint8_t>(bytes.begin(), bytes.end())};
  };
  files.push_back(text(u"report.json", ReportJson(run)));
  files.push_back(text(u"report.html", ReportHtml(run, labels)));
  for (size_t i = 0; i < run.shots.size(); ++i) {
    const ShotReport& shot = run.shots[i];
    // The same two statuses for which JsonShot writes "pictures", so each picture named in
    // report.json is in the list.
    if (shot.status != ShotStatus::kChanged && shot.status != ShotStatus::kNew) continue;
    const ShotPictures names = PicturesOf(i, shot);
    // The run is const, so the bytes are copied. The files stay valid after the run is gone, but
    // until then each picture is in memory twice.
    if (!names.before.empty()) files.push_back({names.before, shot.before.bytes});
    if (!names.after.empty()) files.push_back({names.after, shot.after.bytes});
    if (!names.diff.empty()) files.push_back({names.diff, shot.diff.bytes});
  }
  return files;
}
