#include "text/NearestName.h"

#include <algorithm>
#include <vector>

namespace {

char16_t Fold(char16_t c) {
  return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c;
}

// Optimal string alignment distance over ASCII-folded code units.
size_t EditDistance(std::u16string_view a, std::u16string_view b) {
  const size_t n = a.size();
  const size_t m = b.size();
  std::vector<size_t> before(m + 1), previous(m + 1), current(m + 1);
  for (size_t j = 0; j <= m; ++j) previous[j] = j;
  for (size_t i = 1; i <= n; ++i) {
    current[0] = i;
    for (size_t j = 1; j <= m; ++j) {
      const size_t cost = Fold(a[i - 1]) == Fold(b[j - 1]) ? 0 : 1;
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost});
      if (i > 1 && j > 1 && Fold(a[i - 1]) == Fold(b[j - 2]) && Fold(a[i - 2]) == Fold(b[j - 1])) {
        current[j] = std::min(current[j], before[j - 2] + 1);
      }
    }
    before.swap(previous);
    previous.swap(current);
  }
  return previous[m];
}

size_t Letters(std::u16string_view name) {
  const size_t dashes = name.find_first_not_of(u'-');
  return dashes == std::u16string_view::npos ? 0 : name.size() - dashes;
}

}  // namespace

std::optional<std::u16string_view> NearestName(std::u16string_view typed,
                                               std::span<const std::u16string_view> known) {
  // Hostile or pasted arguments can be long; nothing that long is a typo of a short name.
  if (typed.empty() || typed.size() > 64) return std::nullopt;
  std::optional<std::u16string_view> best;
  size_t bestDistance = SIZE_MAX;
  for (std::u16string_view name : known) {
    const size_t letters = Letters(name);
    const size_t budget = letters <= 5 ? 1 : 2;
    const size_t distance = EditDistance(typed, name);
    if (distance > budget || distance >= letters) continue;
    if (distance < bestDistance) {
      best = name;
      bestDistance = distance;
    }
  }
  return best;
}
