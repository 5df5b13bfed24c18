/*
 * Loads the report labels in Japanese and in English and checks that each one has text and uses as
 * many placeholders as the report writer passes values for. A translation that drops or skips a
 * placeholder fails here, with the language and the label's name in the trace.
 */
#include <gtest/gtest.h>

#include "report/ReportLabels.h"
#include "ui/ResourceLanguage.h"

namespace {

// Puts the resource language back to Japanese however the test ends, so later tests do not run in
// English.
struct LanguageGuard {
  ~LanguageGuard() { SetResourceLanguage(kJapaneseLanguageId); }
};

// How many of %1 to %9 the text uses; -1 when it skips one (uses %2 without %1).
int Placeholders(const std::u16string& text) {
  int highest = 0;
  // Ten slots let the digit be the index; slot 0 stays unused.
  bool used[10] = {};
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == u'%' && text[i + 1] >= u'1' && text[i + 1] <= u'9') {
      const int n = text[i + 1] - u'0';
      used[n] = true;
      highest = std::max(highest, n);
    }
  }
  // "%2 %1" gives 2, since order does not matter. "%1 %3" gives -1, because slot 2 is unset below
  // the highest, 3.
  for (int n = 1; n <= highest; ++n) {
    if (!used[n]) return -1;
  }
  return highest;
}

}  // namespace

TEST(ReportLabels, EveryWordIsThereInBothLanguagesWithTheValuesItShows) {
  LanguageGuard guard;
  for (const LANGID language : {kJapaneseLanguageId, kEnglishLanguageId}) {
    SCOPED_TRACE(language);
    SetResourceLanguage(language);
    const ReportLabels l = LoadReportLabels();
    // The rows hold references into l, so l must outlive the table.
    const struct {
      const char* name;
      const std::u16string& text;
      int values;
    } words[] = {
        {"title", l.title, 0},
        {"summary", l.summary, 5},
        {"new", l.statusNew, 0},
        {"changed", l.statusChanged, 0},
        {"unchanged", l.statusUnchanged, 0},
        {"failed", l.statusFailed, 1},
        {"text only", l.textOnly, 0},
        {"pixels only", l.pixelsOnly, 0},
        {"before", l.before, 0},
        {"after", l.after, 0},
        {"difference", l.difference, 0},
        {"size", l.size, 1},
        {"size changed", l.sizeChanged, 2},
        {"changed pixels", l.changedPixels, 1},
        {"area in a control", l.areaInControl, 3},
        {"area", l.areaNoControl, 2},
        {"controls", l.controls, 0},
        {"change", l.change, 0},
        {"control", l.control, 0},
        {"added", l.added, 0},
        {"removed", l.removed, 0},
        {"moved", l.moved, 2},
        {"resized", l.resized, 0},
        {"caption changed", l.captionChanged, 0},
        {"kind changed", l.kindChanged, 0},
        {"old map unreadable", l.oldMapUnreadable, 0},
        {"new map unreadable", l.newMapUnreadable, 0},
        {"old picture unreadable", l.oldPictureUnreadable, 0},
        {"unchanged heading", l.unchangedHeading, 0},
    };
    for (const auto& w : words) {
      SCOPED_TRACE(w.name);
      EXPECT_FALSE(w.text.empty());
      EXPECT_EQ(Placeholders(w.text), w.values);
    }
    // The two one-word summaries are the system's own words in English.
    if (language == kEnglishLanguageId) {
      EXPECT_EQ(l.textOnly, u"text only");
      EXPECT_EQ(l.pixelsOnly, u"pixels only");
    }
  }
}
