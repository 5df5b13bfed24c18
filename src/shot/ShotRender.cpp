#include "shot/ShotRender.h"

#include "image/PngEncode.h"

bool EncodePictureFile(const PackedDib& crop, PictureFileType type, std::vector<uint8_t>& out) {
  return type == PictureFileType::kPng ? DibEncodePng(crop, out) : DibEncodeBmpFile(crop, out);
}

bool RenderShot(const PackedDib& crop, PictureFileType type, const ControlMap& map,
                std::span<const ShotMapRequest> maps, const ControlMapHtmlLabels& labels,
                RenderedShot& out) {
  RenderedShot rendered;
  if (!EncodePictureFile(crop, type, rendered.picture)) {
    out = RenderedShot{};
    return false;
  }
  rendered.maps = RenderShotMaps(map, maps, labels);
  out = std::move(rendered);
  return true;
}

std::vector<std::string> RenderShotMaps(const ControlMap& map, std::span<const ShotMapRequest> maps,
                                        const ControlMapHtmlLabels& labels) {
  std::vector<std::string> texts;
  for (const ShotMapRequest& request : maps) {
    texts.push_back(request.type == MapFileType::kJson
                        ? ControlMapJson(map)
                        : ControlMapHtml(map, request.pictureUrl, labels));
  }
  return texts;
}

namespace {

// The extension after the last dot of the file name, lower-cased (ASCII); empty when none.
std::u16string LowerExtension(std::u16string_view path) {
  const size_t slash = path.find_last_of(u"\\/");
  const size_t dot = path.rfind(u'.');
  if (dot == std::u16string_view::npos || (slash != std::u16string_view::npos && dot < slash)) {
    return {};
  }
  std::u16string ext(path.substr(dot + 1));
  for (char16_t& c : ext) {
    if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
  }
  return ext;
}

}  // namespace

std::optional<PictureFileType> PictureFileTypeOf(std::u16string_view path) {
  const std::u16string ext = LowerExtension(path);
  if (ext == u"png") return PictureFileType::kPng;
  if (ext == u"bmp") return PictureFileType::kBmp;
  return std::nullopt;
}

std::optional<MapFileType> MapFileTypeOf(std::u16string_view path) {
  const std::u16string ext = LowerExtension(path);
  if (ext == u"json") return MapFileType::kJson;
  if (ext == u"html" || ext == u"htm") return MapFileType::kHtml;
  return std::nullopt;
}
