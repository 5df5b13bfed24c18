/*
 * Turns number marks into badges with a label, a size and a place on the picture. LayOutMarks runs
 * the steps in an order that matters: NumberBadges makes the badges, then each gets its distance
 * from frames around the same control, and only then does PlaceBadges look for room, since placing
 * reads size and distance. One Placer serves a whole picture and remembers the places taken, so
 * earlier badges have first choice. Coordinates are worked out in 64 bits and cut to 32 bits at
 * the end, so extreme rectangles do not overflow.
 */
#include "marks/MarkLayout.h"

#include <algorithm>
#include <limits>

#include "marks/MarkFont.h"

namespace {

int32_t Clamp32(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// Each edge is clamped by itself, so close to the 32-bit limits the rectangle can come out smaller
// than the badge.
Rect BadgeAt(int64_t left, int64_t top, const Badge& badge) {
  return Rect{Clamp32(left), Clamp32(top), Clamp32(left + badge.width),
              Clamp32(top + badge.height)};
}

Rect Inflate(const Rect& r, int64_t by) {
  return Rect{Clamp32(r.left - by), Clamp32(r.top - by), Clamp32(r.right + by),
              Clamp32(r.bottom + by)};
}

bool Contains(const Rect& outer, const Rect& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

bool Meets(const Rect& a, const Rect& b) {
  return !IntersectRects(a, b).IsEmpty();
}

class Placer {
 public:
  Placer(int32_t width, int32_t height) : picture_{0, 0, width, height} {}

  // Tries ever weaker choices and stops at the first that works. A badge whose target is out of
  // the picture returns before Take, so it reserves no room and does not push later badges aside.
  void Place(Badge& badge) {
    badge.shown = false;
    badge.covers = false;
    badge.place = Rect{};
    const Rect target = NormalizeRect(badge.target.rect);
    if (IntersectRects(target, picture_).IsEmpty() || badge.width <= 0 || badge.height <= 0) {
      return;
    }
    badge.shown = true;
    // Corners are those of the visible part: a control starting at -50 is treated as starting at
    // 0, so its badge stays near what can be seen.
    const Rect visible = IntersectRects(Inflate(target, badge.outset), picture_);
    const std::vector<Rect> candidates = Candidates(badge, visible);
    // A place wholly in the picture, then one partly in it, each clear of earlier badges.
    for (const Rect& c : candidates) {
      if (Contains(picture_, c) && IsFree(c)) return Take(badge, c);
    }
    for (const Rect& c : candidates) {
      if (Meets(picture_, c) && IsFree(c)) return Take(badge, c);
    }
    Rect nearest;
    if (NearestFree(badge, candidates.front(), nearest)) return Take(badge, nearest);
    // Too crowded: the first place, moved into the picture as far as it goes.
    const Rect first = candidates.front();
    int64_t fallbackLeft = first.left, fallbackTop = first.top;
    fallbackLeft = badge.width <= picture_.Width()
                       ? std::clamp<int64_t>(fallbackLeft, picture_.left,
                                             int64_t{picture_.right} - badge.width)
                       : picture_.left;
    fallbackTop = badge.height <= picture_.Height()
                      ? std::clamp<int64_t>(fallbackTop, picture_.top,
                                            int64_t{picture_.bottom} - badge.height)
                      : picture_.top;
    const Rect fallback = BadgeAt(fallbackLeft, fallbackTop, badge);
    // Has to be asked before Take records this place, or the badge would be found to cover itself.
    badge.covers = !IsFree(fallback);
    Take(badge, fallback);
  }

 private:
  // In order of preference: outside the corner (beside it, above or below it, diagonally off
  // it), inside it; then each of those slid away from the corner along the control's edge.
  static std::vector<Rect> Candidates(const Badge& badge, const Rect& t) {
    const bool left =
        badge.corner == BadgeCorner::kTopLeft || badge.corner == BadgeCorner::kBottomLeft;
    const bool top =
        badge.corner == BadgeCorner::kTopLeft || badge.corner == BadgeCorner::kTopRight;
    const int64_t w = badge.width, h = badge.height, m = kBadgeMargin;
    // For a top-left badge of 22 by 22 on {100, 50, 200, 90}, beside is (76, 50), above is (100,
    // 26), diagonal is (76, 26) and inside is (102, 52).
    const int64_t besideX = left ? int64_t{t.left} - m - w : int64_t{t.right} + m;
    const int64_t alongX = left ? int64_t{t.left} : int64_t{t.right} - w;
    const int64_t insideX = left ? int64_t{t.left} + m : int64_t{t.right} - m - w;
    const int64_t besideY = top ? int64_t{t.top} : int64_t{t.bottom} - h;
    const int64_t offY = top ? int64_t{t.top} - m - h : int64_t{t.bottom} + m;
    const int64_t insideY = top ? int64_t{t.top} + m : int64_t{t.bottom} - m - h;
    // Slides lead away from the corner: rightwards and down from the top left, leftwards and up
    // from the bottom right.
    const int64_t stepX = (left ? 1 : -1) * (w + m);
    const int64_t stepY = (top ? 1 : -1) * (h + m);

    std::vector<Rect> out;
    out.push_back(BadgeAt(besideX, besideY, badge));
    out.push_back(BadgeAt(alongX, offY, badge));
    out.push_back(BadgeAt(besideX, offY, badge));
    out.push_back(BadgeAt(insideX, insideY, badge));
    // Slides stay along the control: as many steps as its edge is long, and at least one.
    const int64_t slidesY = std::max<int64_t>(1, t.Height() / (h + m));
    const int64_t slidesX = std::max<int64_t>(1, t.Width() / (w + m));
    for (int64_t k = 1; k <= slidesY; ++k)
      out.push_back(BadgeAt(besideX, besideY + k * stepY, badge));
    for (int64_t k = 1; k <= slidesX; ++k) out.push_back(BadgeAt(alongX + k * stepX, offY, badge));
    for (int64_t k = 1; k <= slidesX; ++k) {
      out.push_back(BadgeAt(insideX + k * stepX, insideY, badge));
    }
    for (int64_t k = 1; k <= slidesY; ++k)
      out.push_back(BadgeAt(insideX, insideY + k * stepY, badge));
    return out;
  }

  // The free place wholly in the picture nearest to `preferred`, on a grid of half a badge
  // around it, within a few badges of it.
  bool NearestFree(const Badge& badge, const Rect& preferred, Rect& found) const {
    // A 22 by 22 badge is tried every 11 pixels, up to 176 pixels each way. The step is at least
    // 1, or a tiny badge would try one spot over and over.
    const int64_t step = std::max<int32_t>(1, std::min(badge.width, badge.height) / 2);
    constexpr int64_t kReach = 16;  // steps each way
    int64_t best = -1;
    for (int64_t j = -kReach; j <= kReach; ++j) {
      for (int64_t i = -kReach; i <= kReach; ++i) {
        const Rect c = BadgeAt(preferred.left + i * step, preferred.top + j * step, badge);
        const int64_t distance = i * i + j * j;
        // Skips places that are no nearer before the costlier search through the placed badges. Of
        // equally near places the first found wins, the upper row first and then the left one.
        if (best >= 0 && distance >= best) continue;
        if (Contains(picture_, c) && IsFree(c)) {
          best = distance;
          found = c;
        }
      }
    }
    return best >= 0;
  }

  bool IsFree(const Rect& r) const {
    for (const Rect& p : placed_) {
      if (Meets(p, r)) return false;
    }
    return true;
  }

  void Take(Badge& badge, const Rect& r) {
    badge.place = r;
    placed_.push_back(r);
  }

  Rect picture_;
  std::vector<Rect> placed_;
};

}  // namespace

int32_t BadgeCellSize(int32_t height) {
  // Seven rows of cells fill about 55 per cent of the height: 11 / 140 is 0.55 / 7, and the 70
  // rounds to the nearest. Height 22 gives 312 / 140 = 2, height 48 gives 598 / 140 = 4.
  return std::max(1, (height * 11 + 70) / 140);
}

// At height 22 one character needs 10 + 10 = 20 pixels, so the badge stays round at 22; two need
// 22 + 10 = 32, which makes a bar.
int32_t BadgeWidth(std::string_view label, int32_t height) {
  if (label.empty()) return height;
  const int64_t glyphs = int64_t(label.size());
  const int64_t text =
      (glyphs * (kGlyphColumns + kGlyphSpacing) - kGlyphSpacing) * BadgeCellSize(height);
  // Room on either side for the rim and a little air, the same on both sides.
  const int64_t wanted = text + int64_t{height} / 4 * 2;
  return Clamp32(std::max<int64_t>(height, wanted));
}

// Builds the list aside and hands it over only when all numbers fit, so a failure leaves no
// half-numbered badges and does not touch `next`.
bool NumberBadges(const std::vector<Mark>& marks, int32_t start, std::vector<Badge>& badges,
                  int32_t& next) {
  badges.clear();
  if (start < 0) return false;
  int64_t number = start;
  std::vector<Badge> out;
  for (size_t m = 0; m < marks.size(); ++m) {
    const Mark& mark = marks[m];
    if (mark.kind != MarkKind::kNumber || !CheckMark(mark)) continue;
    for (const MarkTarget& target : mark.targets) {
      Badge badge;
      if (mark.label.empty()) {
        // Tested only when a number is really needed, so marks with their own label use up none of
        // the sequence.
        if (number > kMaxBadgeNumber) return false;
        badge.label = std::to_string(number++);
      } else {
        badge.label = mark.label;
      }
      badge.target = target;
      badge.mark = m;
      badge.corner = mark.corner;
      badge.height = mark.size;
      badge.width = BadgeWidth(badge.label, mark.size);
      out.push_back(std::move(badge));
    }
  }
  badges = std::move(out);
  next = static_cast<int32_t>(number);
  return true;
}

void PlaceBadges(std::vector<Badge>& badges, int32_t width, int32_t height) {
  // A negative size counts as an empty picture, in which no badge is shown.
  Placer placer(std::max(0, width), std::max(0, height));
  for (Badge& badge : badges) placer.Place(badge);
}

bool LayOutMarks(const std::vector<Mark>& marks, int32_t width, int32_t height, int32_t start,
                 MarkLayout& layout) {
  layout = MarkLayout{};
  int32_t next = start;
  if (!NumberBadges(marks, start, layout.badges, next)) return false;
  // A badge keeps clear of the frame around its own control.
  for (Badge& badge : layout.badges) {
    for (const Mark& mark : marks) {
      if (mark.kind != MarkKind::kFrame || !CheckMark(mark)) continue;
      for (const MarkTarget& target : mark.targets) {
        // Both sides are put in order first, so a frame given right to left still matches its
        // control.
        if (NormalizeRect(target.rect) == NormalizeRect(badge.target.rect)) {
          // With several frames on one control the widest reach counts. Gap 2 and width 3 give 5,
          // so beside a control starting at 100 the badge ends at 93: 5 for the frame and 2 for
          // the margin.
          badge.outset = std::max(badge.outset, mark.gap + mark.width);
        }
      }
    }
  }
  PlaceBadges(layout.badges, width, height);
  layout.nextNumber = next;
  return true;
}
