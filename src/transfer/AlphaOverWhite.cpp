/*
 * Blends each pixel's colours with white through the header's per-channel rules, dropping alpha.
 */
#include "transfer/AlphaOverWhite.h"

void ComposeRgbaOverWhite(const uint8_t* rgba, uint32_t count, AlphaForm form, uint8_t* bgr,
                          size_t outStep) {
  const bool premultiplied = form == AlphaForm::kPremultiplied;
  for (uint32_t i = 0; i < count; ++i, rgba += 4, bgr += outStep) {
    const uint32_t a = rgba[3];
    for (int c = 0; c < 3; ++c) {
      // Red (c = 0) lands in byte 2; bytes past the third stay untouched.
      bgr[2 - c] = premultiplied ? PremultipliedOverWhite8(rgba[c], a) : OverWhite8(rgba[c], a);
    }
  }
}
