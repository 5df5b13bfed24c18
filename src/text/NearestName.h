#pragma once
// The known name a mistyped one was most likely meant to be, for "did you mean" hints.

#include <optional>
#include <span>
#include <string_view>

// The name in `known` closest to `typed` by edits (insert, delete, replace, swap two
// neighbours; ASCII case counts as no edit, so a name typed in capitals is found), when it is close
// enough to be a typo: at most one edit for names of up to five letters, two for longer ones, never
// the whole name. Leading dashes are part of the names but not of the budget. The first of equally
// close names wins.
std::optional<std::u16string_view> NearestName(std::u16string_view typed,
                                               std::span<const std::u16string_view> known);
