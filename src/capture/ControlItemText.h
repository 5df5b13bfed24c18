#pragma once
// The text of a control's tree item: "caption":class.

#include <cstddef>
#include <string>
#include <string_view>

// Captions and class names are read into buffers of 259 characters, so at most 258 code
// units of each reach the tree.
inline constexpr size_t kControlTextUnits = 258;

// At most `maxUnits` leading UTF-16 code units of `text`.
std::u16string_view CutText(std::u16string_view text, size_t maxUnits);

// A quotation mark, the caption, a quotation mark, a colon and the class name as the system
// reports it, each of caption and class cut to kControlTextUnits.
std::u16string ControlItemText(std::u16string_view caption, std::u16string_view className);
