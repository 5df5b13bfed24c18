/*
 * Builds the quoted caption and class text, cutting each part by itself so that a long caption
 * never shortens the class.
 */
#include "capture/ControlItemText.h"

std::u16string_view CutText(std::u16string_view text, size_t maxUnits) {
  // A shorter text comes back whole, since substr limits the count.
  return text.substr(0, maxUnits);
}

std::u16string ControlItemText(std::u16string_view caption, std::u16string_view className) {
  const std::u16string_view shownCaption = CutText(caption, kControlTextUnits);
  const std::u16string_view shownClass = CutText(className, kControlTextUnits);
  std::u16string text;
  text.reserve(shownCaption.size() + shownClass.size() + 3);
  text += u'"';
  text += shownCaption;
  text += u"\":";
  text += shownClass;
  return text;
}
