#pragma once
// Turning the crop of a shot into the files it writes: the encoded picture and its control maps.
// The same for the window's save and the command line, so a picture saved either way has the
// same bytes.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "capture/ControlMap.h"
#include "image/PackedDib.h"
#include "text/PathText.h"

enum class MapFileType { kJson, kHtml };

struct ShotMapRequest {
  MapFileType type = MapFileType::kJson;
  std::u16string pictureUrl;  // kHtml: the picture as the map's page reaches it
};

struct RenderedShot {
  std::vector<uint8_t> picture;
  std::vector<std::string> maps;  // in the order asked for
};

// Encodes `crop` as `type` and writes each map asked for from `map`. False, with `out` left
// empty, when the picture cannot be encoded (a malformed block, or no memory).
[[nodiscard]] bool RenderShot(const PackedDib& crop, PictureFileType type, const ControlMap& map,
                              std::span<const ShotMapRequest> maps,
                              const ControlMapHtmlLabels& labels, RenderedShot& out);

// The maps alone, in the order asked for.
std::vector<std::string> RenderShotMaps(const ControlMap& map, std::span<const ShotMapRequest> maps,
                                        const ControlMapHtmlLabels& labels);

// The picture file's bytes alone (PNG or BMP).
[[nodiscard]] bool EncodePictureFile(const PackedDib& crop, PictureFileType type,
                                     std::vector<uint8_t>& out);

// The picture type a file name asks for: ".png" or ".bmp" (any case); nullopt otherwise.
std::optional<PictureFileType> PictureFileTypeOf(std::u16string_view path);

// The map type a file name asks for: ".json", or ".html"/".htm" (any case); nullopt otherwise.
std::optional<MapFileType> MapFileTypeOf(std::u16string_view path);
