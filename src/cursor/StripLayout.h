#pragma once
// The arithmetic of the icon strip: a row of equal slots, one image each, with a horizontal
// scroll bar below whose position is the index of the first image shown.
//
// A slot is the icon width plus a gap (8 pixels at 96 DPI); the images sit in a band the icon
// height plus the gap high, starting at (2, 2) of the strip; 3 pixels of the width are border
// lines, which stay one pixel thick at every DPI.

#include <optional>

#include "geometry/Rect.h"

struct StripMetrics {
  int iconWidth = 32;
  int iconHeight = 32;
  int scrollBarHeight = 17;
  int gap = 8;

  int SlotWidth() const { return iconWidth + gap; }
  int BandHeight() const { return iconHeight + gap; }
  // Where an image sits in its slot and in the band.
  int IconInset() const { return gap / 2; }
};

// Keeps the top-left corner; the width becomes a whole number of slots plus the border (no
// slot when fewer fit), the height the band plus a scroll bar.
Rect FitStripRect(const Rect& place, const StripMetrics& metrics);

// How far the controls placed below the strip's marker must move down so that they clear the
// strip by the strip's own top margin (0 when they already do). The strip's height follows the
// icon and scroll-bar sizes, not the dialog's font, so with a small font it reaches over them.
int RoomBelowStrip(int stripBottom, int topMargin, int firstControlBelowTop);

// How many slots a strip of this client width shows.
int VisibleSlots(int clientWidth, const StripMetrics& metrics);

// The image a left-button release at (x, y) picks, or nothing when the release is below the
// band, right of the last whole slot, or on a slot without an image.
std::optional<int> ClickedImage(int x, int y, int scrollPosition, int visible, int count,
                                const StripMetrics& metrics);

// The scroll position after selecting `index`: unchanged when the image is already shown,
// else the least movement that shows it.
int ScrollPositionShowing(int index, int scrollPosition, int visible);

enum class StripScrollRequest { LineLeft, LineRight, PageLeft, PageRight, Thumb, Other };

// The new scroll position a scroll-bar request asks for, kept inside [minimum, maximum];
// nothing for requests that do not move the strip.
std::optional<int> ScrollRequestPosition(StripScrollRequest request, int current, int thumb,
                                         int visible, int minimum, int maximum);

// The image selected after a stamp when the selection advances: the next one, after the last
// the first.
int NextImageAfterStamp(int current, int count);
