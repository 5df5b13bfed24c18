/*
 * Turns the tree of a window's controls into a flat list of entries and writes it as JSON or HTML.
 * Paths, identifier paths and depths are computed once for the whole snapshot, entries are filled
 * in preorder, and the title and both writers only read the map. The preorder index ties the
 * output together: it stays the snapshot's when other controls are left out, and HTML links and
 * row ids are built from it. The legend is not filled here, so marks must be added before a writer
 * runs. Relative URLs come from path text alone.
 */
#include "capture/ControlMap.h"

#include <algorithm>

#include "capture/ControlElements.h"
#include "capture/ControlPath.h"
#include "geometry/TextFormat.h"
#include "text/MarkupText.h"
#include "text/MessageText.h"

namespace {

// Indexed by the ControlKind value, so the order must follow the enumeration. A name too many does
// not compile, but one too few leaves an empty name at the end.
constexpr std::string_view kKindNames[kControlKindCount] = {
    "window",
    "push-button",
    "list-box",
    "combo-box",
    "static",
    "edit",
    "radio-button",
    "check-box",
    "group-box",
    "tree-view",
    "horizontal-scroll-bar",
    "vertical-scroll-bar",
    "header",
    "list-view",
    "dialog",
    "tab-control",
    "status-bar",
    "hot-key",
    "horizontal-up-down",
    "vertical-up-down",
    "trackbar",
    "animation",
    "progress-bar",
    "toolbar",
    "rebar",
    "clipboard",
    "file",
};

std::string RectJson(const Rect& r) {
  return Format("{\"x\": %d, \"y\": %d, \"width\": %lld, \"height\": %lld}", r.left, r.top,
                static_cast<long long>(r.Width()), static_cast<long long>(r.Height()));
}

void AppendCell(std::string& out, std::u16string_view text) {
  out += "<td>";
  AppendHtmlText(out, text);
  out += "</td>";
}

void AppendNumberCell(std::string& out, long long value) {
  out += Format("<td>%lld</td>", value);
}

// The caption as the control shows it: buttons and labels draw an access key's '&' as an
// underline, while title bars, edits and lists show their text as it is.
std::u16string ShownCaption(const ControlMapEntry& e) {
  switch (e.kind) {
    case CTLKIND_PUSHBUTTON:
    case CTLKIND_RADIOBUTTON:
    case CTLKIND_CHECKBOX:
    case CTLKIND_GROUPBOX:
    case CTLKIND_STATIC: return WithoutAccessKeys(e.caption);
    default: return e.caption;
  }
}

std::u16string AreaLabel(const ControlMapEntry& e) {
  const std::string_view kind = ControlKindName(e.kind);
  std::u16string label(kind.begin(), kind.end());
  const std::u16string shown = ShownCaption(e);
  if (!shown.empty()) label += u" \u201C" + shown + u"\u201D";
  return label;
}

// Splits an absolute path into its root ("C:", "\\server\share") and its folder and file names.
void SplitPath(std::u16string_view path, std::u16string& root, std::vector<std::u16string>& parts) {
  std::u16string normal(path);
  std::replace(normal.begin(), normal.end(), u'/', u'\\');
  root.clear();
  parts.clear();
  size_t start = 0;
  // A share's root takes in server and share name: in \\srv\share\s.png the two searches stop at 5
  // and 11, so the root is the first 11 characters. With no separator after the share, the whole
  // path is root and no parts remain.
  if (normal.size() >= 2 && normal[0] == u'\\' && normal[1] == u'\\') {
    size_t server = normal.find(u'\\', 2);
    size_t share = server == std::u16string::npos ? server : normal.find(u'\\', server + 1);
    start = share == std::u16string::npos ? normal.size() : share;
  } else if (normal.size() >= 2 && normal[1] == u':') {
    start = 2;
  }
  root = normal.substr(0, start);
  size_t at = start;
  // "C:/docs/./maps/.." pushes docs, skips the dot, pushes maps and pops it again, leaving docs
  // alone. Empty names from doubled or leading separators are dropped, and a ".." at the root is
  // ignored.
  while (at < normal.size()) {
    size_t next = normal.find(u'\\', at);
    if (next == std::u16string::npos) next = normal.size();
    const std::u16string part = normal.substr(at, next - at);
    if (part == u"..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != u".") {
      parts.push_back(part);
    }
    at = next + 1;
  }
}

// Folds ASCII letters only; other characters must match exactly, so names that differ in the case
// of an accented letter count as different.
bool SameName(const std::u16string& a, const std::u16string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i];
    char16_t y = b[i];
    if (x >= u'a' && x <= u'z') x = char16_t(x - u'a' + u'A');
    if (y >= u'a' && y <= u'z') y = char16_t(y - u'a' + u'A');
    if (x != y) return false;
  }
  return true;
}

void AppendUrlPart(std::u16string& out, const std::u16string& part) {
  static constexpr char16_t kHex[] = u"0123456789ABCDEF";
  // Works on UTF-8 bytes, so one character may give several escapes: U+753B becomes %E7%94%BB. A
  // colon passes unescaped here, and RelativeFileUrl escapes it where it would matter.
  for (const char c : Utf8FromUtf16(part)) {
    // char may be signed; without the cast a byte such as 0xE7 could shift to a negative index.
    // Unsigned, 0xE7 >> 4 is 14 ('E') and 0xE7 & 15 is 7 ('7').
    const auto byte = static_cast<unsigned char>(c);
    const bool safe = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                      (byte >= '0' && byte <= '9') || byte == '-' || byte == '_' || byte == '.' ||
                      byte == '~' || byte == ':';
    if (safe) {
      out += char16_t(byte);
    } else {
      out += u'%';
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    }
  }
}

}  // namespace

std::string_view ControlKindName(ControlKind kind) {
  if (const std::string_view element = ElementKindName(kind); !element.empty()) return element;
  if (kind < 0 || kind >= kControlKindCount) return kKindNames[0];
  return kKindNames[kind];
}

void SplitControlItemText(std::u16string_view text, std::u16string& caption,
                          std::u16string& className) {
  const size_t split = text.rfind(u"\":");
  // Text in another form is kept whole as the caption, with an empty class. split == 0 means the
  // only quote found is the opening one, as in ":ab; split - 1 would then wrap round to a huge
  // length.
  if (text.size() < 3 || text.front() != u'"' || split == std::u16string_view::npos || split == 0) {
    caption = std::u16string(text);
    className.clear();
    return;
  }
  // In "O"K":Button the last quote and colon start at 4, so the caption is the 3 characters from 1
  // (O"K) and the class starts at 6.
  caption = std::u16string(text.substr(1, split - 1));
  className = std::u16string(text.substr(split + 2));
}

ControlMap BuildControlMap(const ControlSnapshot& snapshot, const OrientationMapping& orientation,
                           const Rect& scope, int32_t control) {
  ControlMap map;
  map.width = static_cast<int32_t>(std::clamp<int64_t>(scope.Width(), 0, INT32_MAX));
  map.height = static_cast<int32_t>(std::clamp<int64_t>(scope.Height(), 0, INT32_MAX));
  if (!snapshot.items.empty()) {
    std::u16string className;
    SplitControlItemText(snapshot.items[0].text, map.window, className);
  }
  // An empty scope still yields the window caption, but no entries, and map.control stays -1 even
  // if a control was given.
  if (scope.IsEmpty()) return map;
  const std::vector<std::u16string> paths = ControlPaths(snapshot);
  const std::vector<std::u16string> ids = ControlIdPaths(snapshot);
  const std::vector<uint32_t> depths = ControlDepths(snapshot);
  // Items are in preorder: a control's descendants follow it up to the next item that is no
  // deeper than it.
  size_t first = 0;
  size_t end = snapshot.items.size();
  // An index outside the snapshot is treated like -1: the loop then covers all items and
  // map.control stays -1.
  if (control >= 0 && size_t(control) < snapshot.items.size()) {
    map.control = control;
    first = size_t(control);
    // With the depths 0, 1, 2, 1 and control 1, end moves over item 2 and stops at item 3, whose
    // depth is not greater; items 1 and 2 are mapped.
    end = first + 1;
    while (end < snapshot.items.size() && depths[end] > depths[first]) ++end;
  }
  for (size_t i = first; i < end; ++i) {
    const ControlItem& item = snapshot.items[i];
    // Map first, clip second: the scope is in current picture coordinates while the recorded
    // rectangle is in capture coordinates, so intersecting before the mapping would compare two
    // different systems.
    const Rect oriented = MapRectFromCapture(orientation, LookupControlRect(snapshot, item.entry));
    const Rect inside = IntersectRects(oriented, scope);
    // Skipping leaves gaps, so an entry's position may differ from its index, and its parent may
    // name a control that has no entry.
    if (inside.IsEmpty()) continue;
    ControlMapEntry entry;
    entry.index = static_cast<uint32_t>(i);
    entry.parent = item.parent;
    entry.depth = depths[i];
    entry.path = paths[i];
    entry.ids = ids[i];
    entry.kind = item.kind;
    SplitControlItemText(item.text, entry.caption, entry.className);
    entry.state = item.state;
    entry.elementsTimedOut = item.elementsTimedOut;
    // Both edges lie inside the scope, so the moved edges fit 32 bits.
    entry.rect = Rect{static_cast<int32_t>(int64_t{inside.left} - scope.left),
                      static_cast<int32_t>(int64_t{inside.top} - scope.top),
                      static_cast<int32_t>(int64_t{inside.right} - scope.left),
                      static_cast<int32_t>(int64_t{inside.bottom} - scope.top)};
    map.entries.push_back(std::move(entry));
  }
  return map;
}

// Fills entries as BuildControlMap does but without mapping, clipping or skipping, so position and
// index agree and a rectangle may be empty. The window caption is not set, which makes
// ControlMapTitle fall back to the labels' title.
ControlMap SnapshotControlMap(const ControlSnapshot& snapshot) {
  ControlMap map;
  const Rect root = LookupControlRect(snapshot, 0);
  map.width = static_cast<int32_t>(std::clamp<int64_t>(root.Width(), 0, INT32_MAX));
  map.height = static_cast<int32_t>(std::clamp<int64_t>(root.Height(), 0, INT32_MAX));
  const std::vector<std::u16string> paths = ControlPaths(snapshot);
  const std::vector<std::u16string> ids = ControlIdPaths(snapshot);
  const std::vector<uint32_t> depths = ControlDepths(snapshot);
  for (size_t i = 0; i < snapshot.items.size(); ++i) {
    const ControlItem& item = snapshot.items[i];
    ControlMapEntry entry;
    entry.index = static_cast<uint32_t>(i);
    entry.parent = item.parent;
    entry.depth = depths[i];
    entry.path = paths[i];
    entry.ids = ids[i];
    entry.kind = item.kind;
    SplitControlItemText(item.text, entry.caption, entry.className);
    entry.state = item.state;
    entry.elementsTimedOut = item.elementsTimedOut;
    entry.rect = LookupControlRect(snapshot, item.entry);
    map.entries.push_back(std::move(entry));
  }
  return map;
}

// Fields are written by hand in a fixed order, which is what keeps the bytes the same for equal
// maps. Strings go through AppendJsonString, which adds the quotes as well as the escapes; the
// kind name is written directly between quotes.
std::string ControlMapJson(const ControlMap& map) {
  std::string out = "{\n";
  out += Format("  \"format\": \"zephic-control-map\",\n  \"version\": %d,\n",
                kControlMapFormatVersion);
  out += Format("  \"picture\": {\"width\": %d, \"height\": %d},\n", map.width, map.height);
  out += "  \"controls\": [";
  bool first = true;
  for (const ControlMapEntry& e : map.entries) {
    out += first ? "\n" : ",\n";
    first = false;
    out += Format("    {\"index\": %u, \"parent\": %d, \"depth\": %u, \"path\": ", e.index,
                  e.parent, e.depth);
    AppendJsonString(out, e.path);
    out += ", \"ids\": ";
    AppendJsonString(out, e.ids);
    out += ", \"kind\": \"";
    out += ControlKindName(e.kind);
    out += "\", \"caption\": ";
    AppendJsonString(out, e.caption);
    out += ", \"class\": ";
    AppendJsonString(out, e.className);
    out += ", \"rect\": " + RectJson(e.rect);
    AppendElementFieldsJson(out, e.state, e.elementsTimedOut);
    out += "}";
  }
  out += first ? "]" : "\n  ]";
  // Marks only where there are any, so an unmarked picture's map keeps its bytes.
  if (!map.legend.empty()) {
    out += ",\n  \"marks\": [";
    bool firstMark = true;
    for (const LegendEntry& m : map.legend) {
      out += firstMark ? "\n" : ",\n";
      firstMark = false;
      out += "    {\"label\": ";
      AppendJsonString(out, Utf16FromUtf8(m.label));
      out += Format(", \"index\": %d, \"path\": ", m.control);
      AppendJsonString(out, m.path);
      out += ", \"kind\": ";
      AppendJsonString(out, Utf16FromUtf8(m.kind));
      out += ", \"caption\": ";
      AppendJsonString(out, m.caption);
      out += ", \"rect\": " + RectJson(m.rect) + ", \"badge\": " + RectJson(m.badge) + "}";
    }
    out += "\n  ]";
  }
  out += "\n}\n";
  return out;
}

std::u16string ControlMapTitle(const ControlMap& map, const ControlMapHtmlLabels& labels) {
  std::u16string window = map.window;
  if (window.empty()) window = labels.title;
  if (map.control < 0) return window;
  for (const ControlMapEntry& e : map.entries) {
    // Searched by index, not by position, since left-out controls shift positions. If the control
    // has no entry, the window's text alone is the title.
    if (e.index == uint32_t(map.control)) {
      return FillMessage(labels.controlTitle, window, AreaLabel(e));
    }
  }
  return window;
}

// Writes the entries three times: as links over the picture, as image-map areas and as table rows.
// Links and areas both point at the row id control-N, so the three must go on using the same
// index.
std::string ControlMapHtml(const ControlMap& map, std::u16string_view pictureUrl,
                           const ControlMapHtmlLabels& labels) {
  const std::u16string title = ControlMapTitle(map, labels);
  std::string out = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>";
  AppendHtmlText(out, title.empty() ? u"-" : title);
  // An image map's areas are never drawn by browsers, so each control is also a link laid over
  // the picture; later links lie on top, and preorder puts inner controls after outer ones.
  out +=
      "</title>\n<style>\ntable { border-collapse: collapse; }\n"
      "th, td { border: 1px solid #999; padding: 2px 6px; text-align: left; }\n"
      ":target { background: #ffe680; }\n"
      ".legend { list-style: none; padding: 0; }\n"
      ".picture { position: relative; margin: 0 0 1em; }\n"
      ".picture img { display: block; }\n"
      ".picture a { position: absolute; box-sizing: border-box; }\n"
      ".picture a:hover, .picture a:focus { outline: 2px solid #d00000; outline-offset: -2px; "
      "background: rgba(208, 0, 0, 0.08); }\n"
      "</style>\n</head>\n<body>\n";
  // The box has exactly the picture's size and is positioned, so the links' left and top count
  // from the picture's corner, one CSS pixel per picture pixel.
  out += Format("<div class=\"picture\" style=\"width: %dpx; height: %dpx;\"><img src=\"",
                map.width, map.height);
  AppendHtmlText(out, pictureUrl);
  out += Format("\" width=\"%d\" height=\"%d\" alt=\"", map.width, map.height);
  AppendHtmlText(out, title);
  out += "\" usemap=\"#controls\">\n";
  for (const ControlMapEntry& e : map.entries) {
    out += Format(
        "<a href=\"#control-%u\" style=\"left: %dpx; top: %dpx; width: %lldpx; height: %lldpx;\" "
        "title=\"",
        e.index, e.rect.left, e.rect.top, static_cast<long long>(e.rect.Width()),
        static_cast<long long>(e.rect.Height()));
    const std::u16string label = AreaLabel(e);
    AppendHtmlText(out, label);
    out += "\" aria-label=\"";
    AppendHtmlText(out, label);
    out += "\"></a>\n";
  }
  out += "</div>\n";
  // The numbered marks' legend, each line leading to its control's row below.
  if (!map.legend.empty()) {
    out += "<ol class=\"legend\">\n";
    for (const LegendEntry& m : map.legend) {
      out += "<li><b>";
      AppendHtmlText(out, Utf16FromUtf8(m.label));
      out += "</b> ";
      // A negative control stands for a mark without a row to lead to, so its text is written
      // without a link. The same test must guard the closing tag.
      if (m.control >= 0) out += Format("<a href=\"#control-%d\">", m.control);
      // The caption comes first; the description takes its place when there is none, and otherwise
      // follows after a dash (UTF-8 E2 80 94), so it is not written twice.
      AppendHtmlText(out, m.caption.empty() ? m.description : m.caption);
      if (m.control >= 0) out += "</a>";
      if (!m.caption.empty() && !m.description.empty()) {
        out += " \xE2\x80\x94 ";
        AppendHtmlText(out, m.description);
      }
      out += "</li>\n";
    }
    out += "</ol>\n";
  }
  out += "<map name=\"controls\">\n";
  // The first area that contains a point wins; in reverse preorder every control comes before
  // the controls that contain it.
  for (auto it = map.entries.rbegin(); it != map.entries.rend(); ++it) {
    const ControlMapEntry& e = *it;
    out += Format("<area shape=\"rect\" coords=\"%d,%d,%d,%d\" href=\"#control-%u\" title=\"",
                  e.rect.left, e.rect.top, e.rect.right, e.rect.bottom, e.index);
    const std::u16string label = AreaLabel(e);
    AppendHtmlText(out, label);
    out += "\" alt=\"";
    AppendHtmlText(out, label);
    out += "\">\n";
  }
  out += "</map>\n<table>\n<thead>\n<tr>";
  // The headings must stand in the order in which the row loop below writes its cells.
  for (const std::u16string* heading :
       {&labels.index, &labels.parent, &labels.kind, &labels.caption, &labels.className, &labels.x,
        &labels.y, &labels.width, &labels.height, &labels.path}) {
    out += "<th>";
    AppendHtmlText(out, *heading);
    out += "</th>";
  }
  out += "</tr>\n</thead>\n<tbody>\n";
  for (const ControlMapEntry& e : map.entries) {
    out += Format("<tr id=\"control-%u\">", e.index);
    AppendNumberCell(out, e.index);
    // A negative parent, as the root has, gives an empty cell so that the later columns keep their
    // places.
    if (e.parent >= 0) {
      AppendNumberCell(out, e.parent);
    } else {
      out += "<td></td>";
    }
    const std::string_view kind = ControlKindName(e.kind);
    AppendCell(out, std::u16string(kind.begin(), kind.end()));
    AppendCell(out, ShownCaption(e));
    AppendCell(out, e.className);
    AppendNumberCell(out, e.rect.left);
    AppendNumberCell(out, e.rect.top);
    AppendNumberCell(out, e.rect.Width());
    AppendNumberCell(out, e.rect.Height());
    AppendCell(out, e.path);
    out += "</tr>\n";
  }
  out += "</tbody>\n</table>\n</body>\n</html>\n";
  return out;
}

std::u16string RelativeFileUrl(std::u16string_view fromFolder, std::u16string_view target) {
  std::u16string fromRoot, targetRoot;
  std::vector<std::u16string> fromParts, targetParts;
  SplitPath(fromFolder, fromRoot, fromParts);
  SplitPath(target, targetRoot, targetParts);
  std::u16string url;
  // Drive letters and server names compare regardless of ASCII case.
  if (!SameName(fromRoot, targetRoot) || targetParts.empty()) {
    // Another drive or share: only an absolute URL reaches it.
    if (targetRoot.size() >= 2 && targetRoot[0] == u'\\') {
      url = u"file:";
      std::u16string share = targetRoot;
      std::replace(share.begin(), share.end(), u'\\', u'/');
      url += share;
    } else {
      url = u"file:///" + targetRoot;
    }
    for (const std::u16string& part : targetParts) {
      url += u'/';
      AppendUrlPart(url, part);
    }
    return url;
  }
  size_t common = 0;
  // common + 1 keeps the target's last name out of the shared part, so at least one name is left
  // to write: C:\docs seen from C:\docs gives ../docs.
  while (common < fromParts.size() && common + 1 < targetParts.size() &&
         SameName(fromParts[common], targetParts[common])) {
    ++common;
  }
  // One step up for each folder left on the starting side. From docs, maps to docs, img, a b#1.png
  // one name is shared, giving "../" and then "img/a%20b%231.png".
  for (size_t i = common; i < fromParts.size(); ++i) url += u"../";
  for (size_t i = common; i < targetParts.size(); ++i) {
    if (i > common) url += u'/';
    std::u16string part;
    AppendUrlPart(part, targetParts[i]);
    // A colon in the first segment of a relative URL would read as a scheme.
    if (i == common && url.empty()) {
      std::u16string escaped;
      for (char16_t c : part) {
        if (c == u':')
          escaped += u"%3A";
        else
          escaped += c;
      }
      part = escaped;
    }
    url += part;
  }
  return url;
}
