/*
 * Runs ListCaptureTargets on a fake window tree and compares whole lists, so that order, texts and
 * omissions are checked together. One test puts windows with different reasons for being left out
 * on the desktop and lists them with both filters; the other lets windows vanish and the sibling
 * chain loop during the walk. Windows are expected back in the order they were added.
 */
#include "capture/CaptureTargetList.h"

#include <gtest/gtest.h>

#include <vector>

#include "capture/FakeWindowSource.h"

namespace {

const Rect kScreen{0, 0, 1920, 1080};
// The program's Japanese texts, as the string table gives them.
const CaptureListTexts kTexts{u"デスクトップ全体", u"ﾀｲﾄﾙなし"};

using Window = FakeWindowSource::Window;

Window TopLevel(std::u16string caption, Rect rect) {
  Window w;
  w.caption = std::move(caption);
  w.className = u"AppFrame";
  w.style = 0x16CF0000;
  w.rect = rect;
  return w;
}

}  // namespace

TEST(ListCaptureTargets, OffersTheDesktopThenTheWindowsAUserCouldMean) {
  FakeWindowSource windows(kScreen);
  const WindowId desktop = windows.Desktop();
  const WindowId editor = windows.Add(desktop, TopLevel(u"Editor", {100, 100, 800, 600}));
  const WindowId own = windows.Add(desktop, TopLevel(u"Own main window", {0, 0, 500, 500}));
  const WindowId selectionFrame = windows.Add(desktop, TopLevel(u"Frame", {10, 10, 50, 50}));
  Window minimized = TopLevel(u"Minimised", {-32000, -32000, -31840, -31972});
  minimized.minimized = true;
  const WindowId minimizedId = windows.Add(desktop, minimized);
  // Lies within the screen, so its minimised flag alone must keep it out of the first listing; the
  // one before it is off the screen as well.
  Window minimizedOnScreen = TopLevel(u"Minimised here", {0, 1040, 160, 1068});
  minimizedOnScreen.minimized = true;
  const WindowId minimizedHereId = windows.Add(desktop, minimizedOnScreen);
  Window hidden = TopLevel(u"Hidden", {0, 0, 100, 100});
  hidden.visible = 0;
  windows.Add(desktop, hidden);
  // The visible flag must equal 1; a window that answers 2 is left out of both listings.
  Window oddFlag = TopLevel(u"Odd flag", {0, 0, 100, 100});
  oddFlag.visible = 2;
  windows.Add(desktop, oddFlag);
  // Only the invisible resizing border reaches the screen: the frame bounds decide.
  Window border = TopLevel(u"Border only", {1912, 0, 2500, 500});
  // From x 1920 on, this shares nothing with a screen that ends at 1920, while the plain rectangle
  // from 1912 would overlap it by 8 pixels.
  border.frame = Rect{1920, 0, 2492, 492};
  const WindowId borderId = windows.Add(desktop, border);
  const WindowId untitled = windows.Add(desktop, TopLevel(u"", {200, 200, 300, 300}));
  Window edge = TopLevel(u"Edge", {1800, 900, 2400, 1300});
  // Meets the screen in a single pixel, 1919..1920 by 1079..1080, which is enough to be listed.
  edge.frame = Rect{1919, 1079, 2392, 1292};
  const WindowId edgeId = windows.Add(desktop, edge);
  const WindowId wordy = windows.Add(desktop, TopLevel(std::u16string(300, u'w'), {1, 1, 2, 2}));

  // The walk ends at kNoWindow, so that entry can match no window, and the entry after it must
  // still count.
  const WindowId excluded[] = {kNoWindow, selectionFrame};
  const std::vector<CaptureTarget> expected = {
      {desktop, u"デスクトップ全体"},
      {editor, u"Editor"},
      {untitled, u"ﾀｲﾄﾙなし"},
      {edgeId, u"Edge"},
      {wordy, std::u16string(254, u'w')},
  };
  EXPECT_EQ(ListCaptureTargets(windows, kScreen, own, excluded, kTexts), expected);

  // A script may name a window it cannot capture; that listing keeps the visible ones that are
  // minimised or off the screen, in z-order, and still leaves out hidden ones.
  const std::vector<CaptureTarget> alsoUnshown = {
      {desktop, u"デスクトップ全体"},
      {editor, u"Editor"},
      {minimizedId, u"Minimised"},
      {minimizedHereId, u"Minimised here"},
      {borderId, u"Border only"},
      {untitled, u"ﾀｲﾄﾙなし"},
      {edgeId, u"Edge"},
      {wordy, std::u16string(254, u'w')},
  };
  EXPECT_EQ(ListCaptureTargets(windows, kScreen, own, excluded, kTexts, TargetFilter::kAlsoUnshown),
            alsoUnshown);
}

TEST(ListCaptureTargets, SurvivesWindowsClosingAndAReshuffledZOrder) {
  FakeWindowSource windows(kScreen);
  const WindowId desktop = windows.Desktop();
  const WindowId a = windows.Add(desktop, TopLevel(u"A", {0, 0, 100, 100}));
  const WindowId b = windows.Add(desktop, TopLevel(u"B", {0, 0, 100, 100}));
  const WindowId c = windows.Add(desktop, TopLevel(u"C", {0, 0, 100, 100}));
  const WindowId d = windows.Add(desktop, TopLevel(u"D", {0, 0, 100, 100}));
  // Reading A's caption removes B. B was already fetched as A's successor, so the walk still comes
  // to it, drops it for want of facts and must go on to C.
  windows.VanishWhen(WindowQuery::kCaption, a, b);  // closes before it is reached
  windows.VanishWhen(WindowQuery::kCaption, c, c);  // closes while it is read
  // Closes the chain into a ring. A is already in the set of windows seen, so the walk ends there.
  windows.RedirectNextSibling(d, a);

  const std::vector<CaptureTarget> expected = {
      {desktop, u"デスクトップ全体"}, {a, u"A"}, {d, u"D"}};
  EXPECT_EQ(ListCaptureTargets(windows, kScreen, kNoWindow, {}, kTexts), expected);
}
