#pragma once
// The platform's RECT and POINT beside the program's own rectangle and point.

#include <windows.h>

#include "geometry/Rect.h"

inline Rect RectOf(const RECT& r) {
  return Rect{r.left, r.top, r.right, r.bottom};
}
inline RECT RectOf(const Rect& r) {
  return RECT{r.left, r.top, r.right, r.bottom};
}
