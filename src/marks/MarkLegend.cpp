/*
 * Turns the shown badges of a layout into legend entries, and entries into Markdown lines. Between
 * the two steps the caller adds the caption and description, which LegendMarkdown reads and
 * LegendEntries leaves empty.
 */
#include "marks/MarkLegend.h"

#include <algorithm>
#include <string_view>

#include "text/MarkupText.h"

namespace {

// The check for an empty label is needed because all_of is true for an empty range.
bool IsNumber(std::string_view label) {
  return !label.empty() &&
         std::all_of(label.begin(), label.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Inside a line, these open emphasis, code, links, HTML or entities.
std::string EscapeMarkdown(std::u16string_view text) {
  std::u16string flat;
  for (char16_t c : text) {
    // A line break would end the list item. "\r\n" becomes two spaces.
    flat += (c == u'\r' || c == u'\n' || c == u'\t') ? u' ' : c;
  }
  const std::string utf8 = Utf8FromUtf16(flat);
  std::string out;
  for (char c : utf8) {
    // Going byte by byte is sound in UTF-8: the bytes of a character beyond ASCII are all 0x80 or
    // higher and match none of these.
    if (std::string_view("\\`*_[]<>&~|").find(c) != std::string_view::npos) out += '\\';
    out += c;
  }
  return out;
}

}  // namespace

std::vector<LegendEntry> LegendEntries(const MarkLayout& layout) {
  std::vector<LegendEntry> entries;
  for (const Badge& badge : layout.badges) {
    if (!badge.shown) continue;
    LegendEntry entry;
    entry.label = badge.label;
    entry.control = badge.target.control;
    entry.rect = NormalizeRect(badge.target.rect);
    entry.badge = badge.place;
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::string LegendMarkdown(const std::vector<LegendEntry>& entries) {
  std::string out;
  for (const LegendEntry& entry : entries) {
    // A number holds digits only and needs no escaping.
    out += IsNumber(entry.label) ? entry.label + ". "
                                 : "- " + EscapeMarkdown(Utf16FromUtf8(entry.label)) + ". ";
    const std::string caption = EscapeMarkdown(entry.caption);
    const std::string description = EscapeMarkdown(entry.description);
    if (!caption.empty()) {
      out += "**" + caption + "**";
      if (!description.empty()) out += " \xE2\x80\x94 " + description;
    } else {
      out += description;
    }
    out += '\n';
  }
  return out;
}
