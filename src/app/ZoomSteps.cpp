/*
 * Steps double or halve below 1 and add or subtract 1 above it, moving both axes together or
 * refusing.
 */
#include "app/ZoomSteps.h"

#include "geometry/TextFormat.h"
#include "geometry/Truncation.h"
#include "res/resource.h"

std::optional<ZoomFactors> ZoomInStep(const ZoomFactors& z) {
  if (z.x < 1.0 && z.y < 1.0) return ZoomFactors{z.x * 2, z.y * 2};
  if (z.x < kMaxZoom && z.y < kMaxZoom) return ZoomFactors{z.x + 1, z.y + 1};
  return std::nullopt;
}

std::optional<ZoomFactors> ZoomOutStep(const ZoomFactors& z) {
  if (z.x > 1.0 && z.y > 1.0) return ZoomFactors{z.x - 1, z.y - 1};
  // At exactly 1 the subtraction is passed over, so 1 halves to 0.5 instead of reaching 0.
  if (z.x > kMinZoom && z.y > kMinZoom) return ZoomFactors{z.x / 2, z.y / 2};
  return std::nullopt;
}

std::string ZoomText(double zoom) {
  // The negated test also turns NaN away.
  if (!(zoom > 0)) return {};
  if (zoom >= 1.0) return Format("x%d", TruncToInt32(zoom));
  // 0.4 gives 2.5, cut to "/2".
  return Format("/%d", TruncToInt32(1.0 / zoom));
}

std::optional<double> FixedZoomForCommand(int commandId) {
  switch (commandId) {
    case ID_ZOOM_X1: return 1.0;
    case ID_ZOOM_X2: return 2.0;
    case ID_ZOOM_X4: return 4.0;
    case ID_ZOOM_X8: return 8.0;
    case ID_ZOOM_X16: return 16.0;
    default: return std::nullopt;
  }
}
