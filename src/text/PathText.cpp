/*
 * Cuts paths at the last dot or backslash and builds the save name and the size text.
 * AppendBmpExtensionIfMissing asks GetFileExtension only whether an extension exists, while
 * PlanPictureSave compares it with the two known formats. The functions keep no state and work on
 * the text alone.
 */
#include "text/PathText.h"

#include "geometry/TextFormat.h"

namespace {

constexpr char16_t kBackslash = u'\\';

}  // namespace

std::u16string GetFileExtension(const std::u16string& path) {
  const size_t dot = path.rfind(u'.');
  if (dot == std::u16string::npos) return {};
  const size_t backslash = path.rfind(kBackslash);
  // In "C:\docs.old\shot" the last dot, at 7, comes before the backslash at 11, so it belongs to a
  // folder.
  if (backslash != std::u16string::npos && backslash > dot) return {};
  return path.substr(dot + 1);
}

std::u16string GetDirectoryPart(const std::u16string& path) {
  if (path.size() > 1 && path[0] == kBackslash && path[1] == kBackslash) {
    const size_t first = path.find(kBackslash, 2);
    // In "\\server\share" the first backslash after the prefix, at 8, is also the last, so nothing
    // is cut.
    if (first == std::u16string::npos || first == path.rfind(kBackslash)) return path;
  }
  const size_t last = path.rfind(kBackslash);
  if (last == std::u16string::npos) return path;
  return path.substr(0, last);
}

std::u16string AppendBmpExtensionIfMissing(const std::u16string& path) {
  if (!GetFileExtension(path).empty()) return path;
  return path + u".bmp";
}

PictureFileType PictureFileTypeFromSetting(uint32_t stored) {
  return stored == static_cast<uint32_t>(PictureFileType::kBmp) ? PictureFileType::kBmp
                                                                : PictureFileType::kPng;
}

PictureSavePlan PlanPictureSave(const std::u16string& path, PictureFileType chosen) {
  std::u16string extension = GetFileExtension(path);
  // Only ASCII letters of this copy are folded; the returned path keeps its typed case.
  for (char16_t& c : extension) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  if (extension == u"png") return {path, PictureFileType::kPng};
  if (extension == u"bmp") return {path, PictureFileType::kBmp};
  return {path + (chosen == PictureFileType::kPng ? u".png" : u".bmp"), chosen};
}

std::string FormatSizeText(const Rect& rect) {
  if (rect.IsEmpty()) return {};
  return Format("width=\"%lld\" height=\"%lld\"", static_cast<long long>(rect.Width()),
                static_cast<long long>(rect.Height()));
}
