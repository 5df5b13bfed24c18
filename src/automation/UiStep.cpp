/*
 * Builds the one-line text by which messages name a step: a word for its kind, then its argument,
 * then the window if the step names one.
 */
#include "automation/UiStep.h"

#include <string>

namespace {

// Digits and the minus sign are ASCII, so widening them one by one gives valid UTF-16.
std::u16string Number(int64_t value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

std::u16string Seconds(uint32_t milliseconds) {
  std::u16string text = Number(milliseconds / 1000);
  if (const uint32_t rest = milliseconds % 1000; rest != 0) {
    // Adding 1000 keeps the leading zeros: for 1050 ms the rest is 50, "1050" loses its first
    // digit, and "050" is trimmed to "05", giving "1.05". The rest is not zero, so the trimming
    // loop stops at a digit.
    std::u16string fraction = Number(1000 + rest).substr(1);
    while (fraction.back() == u'0') fraction.pop_back();
    text += u'.';
    text += fraction;
  }
  return text;
}

}  // namespace

std::u16string DescribeUiStep(const UiStep& step) {
  std::u16string text;
  switch (step.kind) {
    case UiStepKind::kClick:
      text = u"click " + step.text;
      if (step.at) text += u" at " + Number(step.at->x) + u"," + Number(step.at->y);
      if (step.button == UiMouseButton::kRight) text += u" (right)";
      if (step.button == UiMouseButton::kDouble) text += u" (double)";
      break;
    case UiStepKind::kKeys: text = u"keys " + step.text; break;
    case UiStepKind::kType: text = u"type " + step.text; break;
    case UiStepKind::kWait: text = u"wait-for " + step.text; break;
    case UiStepKind::kGone: text = u"gone " + step.text; break;
    case UiStepKind::kSleep: text = u"sleep " + Seconds(step.milliseconds); break;
    case UiStepKind::kClose: text = u"close " + step.text; break;
    case UiStepKind::kPlace:
      text = u"place " + Number(step.rect.left) + u"," + Number(step.rect.top) + u"," +
             Number(step.rect.Width()) + u"," + Number(step.rect.Height());
      break;
    case UiStepKind::kSize:
      text = u"size " + Number(step.width) + u"," + Number(step.height);
      break;
    case UiStepKind::kRestore: text = u"restore"; break;
  }
  // Added for whatever kind of step has a window set.
  if (!step.window.empty()) text += u" in " + step.window;
  return text;
}
