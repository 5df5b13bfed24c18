#pragma once
// Zoom stepping of the main frame and the zoom read-out's text. The steps run
// 1/4, 1/2, 1, 2, 3, ..., 16; the fixed zoom commands jump into the sequence.

#include <optional>
#include <string>

struct ZoomFactors {
  double x = 1.0;
  double y = 1.0;
  friend bool operator==(const ZoomFactors&, const ZoomFactors&) = default;
};

inline constexpr double kMinZoom = 0.25;
inline constexpr double kMaxZoom = 16.0;

// The next step in or out; nothing at the ends of the sequence.
std::optional<ZoomFactors> ZoomInStep(const ZoomFactors& zoom);
std::optional<ZoomFactors> ZoomOutStep(const ZoomFactors& zoom);

// "x1" ... "x16" from 1 up, "/2" and "/4" below; empty for a zoom that is not positive.
std::string ZoomText(double zoom);

// The factor of one of the fixed zoom commands (x1, x2, x4, x8, x16).
std::optional<double> FixedZoomForCommand(int commandId);
