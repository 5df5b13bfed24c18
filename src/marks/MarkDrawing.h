#pragma once
// Drawing marks into a picture. The marks' rectangles are in the picture's pixels; whatever
// reaches past the picture is clipped. The order is fixed, whatever the order of the list:
// redactions first (nothing drawn later can show what they hide), then spotlights, frames and
// badges, so that frames and badges stay bright in a dimmed picture.
//
// 24-bit blocks and 32-bit blocks with the usual 8-8-8 channels (BI_RGB, or BI_BITFIELDS with
// the masks 0xFF0000, 0xFF00, 0xFF) are drawn in place. Any other block is turned to 24 bits
// first: the badges' smooth edges, the dimming and the pixelation need colours a palette or
// 5 bits a channel do not have, and nearest colours would leave a dimmed picture banded and
// the edges stepped. A picture without marks is never touched.

#include <cstdint>
#include <vector>

#include "image/PackedDib.h"
#include "marks/MarkLayout.h"
#include "marks/Marks.h"

// Whether `block` is drawn on in place (24 bits, 32 bits with 8-8-8 channels).
bool MarksDrawInPlace(const PackedDib& block);

// Draws `marks` with the badges of `layout` (LayOutMarks for the same marks and picture
// size) into `picture`. Marks that fail CheckMark are left out. False, with the picture
// unchanged, for a block outside the model or when memory for the 24-bit picture runs out.
[[nodiscard]] bool DrawMarks(PackedDib& picture, const std::vector<Mark>& marks,
                             const MarkLayout& layout);

// LayOutMarks for the picture's size, numbers from `numberStart`, then DrawMarks. False also
// when the numbering fails.
[[nodiscard]] bool DrawMarks(PackedDib& picture, const std::vector<Mark>& marks,
                             int32_t numberStart = 1);
