#pragma once
// The picture steps a shot runs, in one vocabulary for the window's commands, the command line
// and the shot list: each colour-depth conversion and transform with its parameters.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

struct PictureStep {
  enum class Kind {
    kBits,
    kGreyscale,
    kNegative,
    kRotateClockwise,
    kRotateCounterClockwise,
    kRotate180,
    kMirror,
    kFlip,
  };
  Kind kind = Kind::kGreyscale;
  int bits = 0;               // kBits: 1, 4, 8, 16 or 24
  bool fixedPalette = false;  // kBits with 4: the 16 standard colours
  friend bool operator==(const PictureStep&, const PictureStep&) = default;
};

// The palette a conversion maps to: the two colours of 1 bit and the 16 standard colours of
// "4 fixed"; empty when the palette is chosen from the picture (4 and 8 bits) or there is none.
std::span<const uint8_t> StepPalette(const PictureStep& step);

// The value of --bits / "bits N": "1", "4", "4fixed", "8", "16" or "24".
std::optional<PictureStep> ParseBitsStep(std::u16string_view value);

// The value of --rotate / "rotate N": degrees clockwise, as image tools on the command line count
// them: "90", "180" or "270".
std::optional<PictureStep> ParseRotateStep(std::u16string_view value);

// A step as the shot list writes it: "bits 8", "bits 4fixed", "grey", "negative", "rotate 90",
// "mirror", "flip". Nullopt for anything else.
std::optional<PictureStep> ParsePictureStep(std::u16string_view text);
