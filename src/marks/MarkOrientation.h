#pragma once
// Marks are kept in capture coordinates, as the control rectangles are, so that they stay on
// their controls through every turn, mirror and flip of the picture. Before drawing they are
// moved into the pixels of the picture part that is drawn.

#include <vector>

#include "geometry/OrientationMapping.h"
#include "geometry/Rect.h"
#include "marks/Marks.h"

// `marks` with every rectangle mapped from capture coordinates through `orientation` and moved
// to the corner of `scope` (a part of the current picture, in its coordinates): the marks of
// a crop of `scope`. Rectangles are not clipped: drawing clips them. A badge's corner stays the
// corner the picture shows, so a number stays at the top left of its control however the
// picture is turned.
std::vector<Mark> MarksInPicture(const std::vector<Mark>& marks,
                                 const OrientationMapping& orientation, const Rect& scope);
