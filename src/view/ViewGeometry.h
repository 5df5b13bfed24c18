#pragma once
// The arithmetic of the picture view: mapping between picture and client pixels at a zoom
// and scroll position, what a paint copies and fills, how the scroll bars are laid out and
// how a scroll request moves them. The window code feeds these with what the platform
// reports and carries out what they return.

#include <cstdint>
#include <optional>

#include "geometry/Rect.h"

// What the mapping between the picture and the client area depends on.
struct ViewGeometry {
  double zoomX = 1.0;  // client pixels per picture pixel
  double zoomY = 1.0;
  Rect shown;        // the shown area, current picture coordinates
  int32_t hpos = 0;  // scroll positions, in picture pixels
  int32_t vpos = 0;
};

// The client origin always shows picture point (shown.left + hpos, shown.top + vpos).
Point PictureToClient(const ViewGeometry& g, Point picture);
Point ClientToPicture(const ViewGeometry& g, Point client);
// Each corner with the point rule.
Rect PictureToClientRect(const ViewGeometry& g, const Rect& picture);
Rect ClientToPictureRect(const ViewGeometry& g, const Rect& client);

// Above 1:1 a clip box is widened to whole picture pixels, so a partly uncovered pixel is
// drawn whole. Unchanged unless both factors exceed 1.
Rect WidenClipToWholePixels(const Rect& clip, double zoomX, double zoomY);

// A paint of a view that holds a picture. (Without a picture the whole client area is
// filled with the background colour.)
struct PicturePaintPlan {
  bool drawPicture = false;  // false when the clip box shows nothing of the shown area
  bool stretch = false;      // false only at exactly 1:1, where a plain copy suffices
  Rect source;               // picture pixels
  Rect destination;          // client pixels, on picture-pixel boundaries
  // The part of the stretched image copied to the destination's top-left corner, cut at
  // the client area's right and bottom edges.
  int32_t copyWidth = 0;
  int32_t copyHeight = 0;
  // Background to the right of and below the picture, inside the clip box.
  std::optional<Rect> fillRight;
  std::optional<Rect> fillBelow;
};

PicturePaintPlan PlanPicturePaint(const ViewGeometry& g, const Rect& client, const Rect& clipBox);

// One scroll bar as the platform holds it.
struct ScrollBarState {
  int32_t pos = 0;
  int32_t min = 0;
  int32_t max = 0;
};

// One bar after a layout: when visible, its range is 0 ... max.
struct ScrollAxisLayout {
  bool visible = false;
  int32_t max = 0;
  int32_t pos = 0;
  friend bool operator==(const ScrollAxisLayout&, const ScrollAxisLayout&) = default;
};

// Lays out one bar for a shown extent at a zoom in a client extent. The bar exists only
// when the zoomed extent does not fit; its maximum is the number of picture pixels that do
// not. Unless `resetPosition`, the old position keeps its share of the old range.
ScrollAxisLayout LayoutScrollAxis(int64_t shownExtent, double zoom, int64_t clientExtent,
                                  const ScrollBarState& old, bool resetPosition);

struct ScrollBarsLayout {
  ScrollAxisLayout horizontal;
  ScrollAxisLayout vertical;
};

// Both bars from one client rectangle taken before either changes.
ScrollBarsLayout LayoutScrollBars(const ViewGeometry& g, const Rect& client,
                                  const ScrollBarState& horizontal, const ScrollBarState& vertical,
                                  bool resetPositions);

// Scroll request codes of WM_HSCROLL and WM_VSCROLL (line and page toward the start are the
// same number for both bars).
inline constexpr int kScrollLineBack = 0;     // SB_LINELEFT, SB_LINEUP
inline constexpr int kScrollLineForward = 1;  // SB_LINERIGHT, SB_LINEDOWN
inline constexpr int kScrollPageBack = 2;
inline constexpr int kScrollPageForward = 3;
inline constexpr int kScrollThumbPosition = 4;
inline constexpr int kScrollThumbTrack = 5;

struct ScrollMove {
  bool moved = false;  // false: the position stays and nothing is redrawn
  int32_t newPos = 0;
  int32_t delta = 0;  // client pixels to shift the picture by
  // true: shift the existing pixels by delta; false: the jump is at least a client extent,
  // repaint everything.
  bool shiftPixels = false;
};

// Where a scroll request takes one bar. `thumbPos` is the position a thumb request carries.
ScrollMove ApplyScrollRequest(int code, int32_t thumbPos, const ScrollBarState& bar, double zoom,
                              int64_t clientExtent);
