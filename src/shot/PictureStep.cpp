/*
 * Turns the text of a picture step into a PictureStep and tells which fixed palette a step brings.
 * ParsePictureStep splits a step at its first space and passes the value to ParseBitsStep or
 * ParseRotateStep. Matching is exact, with no trimming or case folding, and whatever does not
 * match gives nullopt.
 */
#include "shot/PictureStep.h"

#include "image/IndexedConvert.h"

std::span<const uint8_t> StepPalette(const PictureStep& step) {
  if (step.kind != PictureStep::Kind::kBits) return {};
  if (step.bits == 1) return MonochromePalette();
  // Without fixedPalette, 4 bits falls through to the empty span.
  if (step.bits == 4 && step.fixedPalette) return Standard16Palette();
  return {};
}

std::optional<PictureStep> ParseBitsStep(std::u16string_view value) {
  PictureStep step{PictureStep::Kind::kBits};
  if (value == u"1")
    step.bits = 1;
  else if (value == u"4")
    step.bits = 4;
  else if (value == u"4fixed")
    step.bits = 4, step.fixedPalette = true;
  else if (value == u"8")
    step.bits = 8;
  else if (value == u"16")
    step.bits = 16;
  else if (value == u"24")
    step.bits = 24;
  else
    return std::nullopt;
  return step;
}

std::optional<PictureStep> ParseRotateStep(std::u16string_view value) {
  using K = PictureStep::Kind;
  if (value == u"90") return PictureStep{K::kRotateClockwise};
  if (value == u"180") return PictureStep{K::kRotate180};
  if (value == u"270") return PictureStep{K::kRotateCounterClockwise};
  return std::nullopt;
}

std::optional<PictureStep> ParsePictureStep(std::u16string_view text) {
  using K = PictureStep::Kind;
  // Only the first space separates, so "bits  8" leaves the value " 8", which is refused.
  const size_t space = text.find(u' ');
  const std::u16string_view word = text.substr(0, space);
  const std::u16string_view value =
      space == std::u16string_view::npos ? std::u16string_view() : text.substr(space + 1);
  const bool alone = space == std::u16string_view::npos;
  if (word == u"bits" && !alone) return ParseBitsStep(value);
  if (word == u"rotate" && !alone) return ParseRotateStep(value);
  // Rejects values after words that take none, such as "mirror twice". A bare "bits" reaches the
  // final nullopt instead.
  if (!alone) return std::nullopt;
  if (word == u"grey" || word == u"gray") return PictureStep{K::kGreyscale};
  if (word == u"negative") return PictureStep{K::kNegative};
  if (word == u"mirror") return PictureStep{K::kMirror};
  if (word == u"flip") return PictureStep{K::kFlip};
  return std::nullopt;
}
