#include "cli/Listing.h"

#include <algorithm>

#include "capture/ControlMap.h"
#include "text/MarkupText.h"
#include "geometry/TextFormat.h"

namespace {

// Gives position and size, not edges: {10, 20, 110, 50} prints as "10,20,100,30".
std::string RectText(const Rect& r) {
  return Format("%d,%d,%lld,%lld", r.left, r.top, static_cast<long long>(r.Width()),
                static_cast<long long>(r.Height()));
}

std::string HandleText(WindowId window) {
  return Format("0x%llx", static_cast<unsigned long long>(window));
}

// A text for one line of a listing: line breaks and other controls would break the line
// structure a script reads, so they show as spaces.
bool BreaksLine(char16_t c) {
  // 0x2028 and 0x2029 are Unicode's line and paragraph separators, which some readers also treat
  // as line ends.
  return c < 0x20 || c == 0x7F || c == 0x2028 || c == 0x2029;
}

std::string LineText(std::u16string_view text) {
  std::u16string flat(text);
  for (char16_t& c : flat) {
    if (BreaksLine(c)) c = u' ';
  }
  return Utf8FromUtf16(flat);
}

}  // namespace

std::string WindowListText(std::span<const WindowFacts> windows) {
  std::string out;
  for (const WindowFacts& w : windows) {
    out += Format("hwnd=%-12s pid=%-6u rect=%-20s class=", HandleText(w.window).c_str(),
                  w.processId, RectText(w.rect).c_str());
    out += LineText(w.className);
    out += "  ";
    out += w.desktop ? std::string("desktop") : LineText(w.title);
    out += '\n';
  }
  return out;
}

std::string WindowListJson(std::span<const WindowFacts> windows) {
  std::string out = "{\n  \"windows\": [";
  bool first = true;
  for (const WindowFacts& w : windows) {
    // The comma goes before each entry but the first, so none follows the last.
    out += first ? "\n" : ",\n";
    first = false;
    out += "    {\"hwnd\": \"" + HandleText(w.window) + "\"";
    out += w.desktop ? ", \"desktop\": true" : ", \"desktop\": false";
    out += ", \"title\": ";
    AppendJsonString(out, w.title);
    out += ", \"class\": ";
    AppendJsonString(out, w.className);
    out += Format(
        ", \"pid\": %u, \"rect\": {\"x\": %d, \"y\": %d, \"width\": %lld, \"height\": %lld}}",
        w.processId, w.rect.left, w.rect.top, static_cast<long long>(w.rect.Width()),
        static_cast<long long>(w.rect.Height()));
  }
  // With no windows the bracket closes at once, giving "windows": [].
  out += first ? "]\n}\n" : "\n  ]\n}\n";
  return out;
}

std::string ControlTreeText(const ControlSnapshot& snapshot) {
  const ControlMap map = SnapshotControlMap(snapshot);
  std::string out;
  for (const ControlMapEntry& e : map.entries) {
    const std::string index = Format("#%u", e.index);
    // The identifier path ("-" for none) is one word, so the path after it stays the rest of
    // the line.
    const std::string ids = e.ids.empty() ? std::string("-") : Utf8FromUtf16(e.ids);
    out += Format("%-6s %-22s %-20s %-12s ", index.c_str(),
                  std::string(ControlKindName(e.kind)).c_str(), RectText(e.rect).c_str(),
                  ids.c_str());
    out.append(2 * size_t(e.depth), ' ');
    if (e.index == 0) {
      out += LineText(snapshot.items[0].text);
    } else if (std::any_of(e.path.begin(), e.path.end(), BreaksLine)) {
      // A caption with a line break cannot be shown on one line and still be typed back;
      // the index names the control as well.
      out += index;
    } else {
      out += Utf8FromUtf16(e.path);
    }
    out += '\n';
  }
  return out;
}

std::string ControlTreeJson(const ControlSnapshot& snapshot) {
  return ControlMapJson(SnapshotControlMap(snapshot));
}
