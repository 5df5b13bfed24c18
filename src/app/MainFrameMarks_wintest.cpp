/*
 * Drives the real frame window against a small captured window to check marks end to end. Each
 * test captures that window, selects a control in the tree, runs mark commands and compares pixel
 * colours with what DrawMarks makes of the same picture and marks. The shown bitmap, the clipboard
 * copy and a saved file must match that reference. Commands act on the current tree selection, so
 * selection and message pumping come before them. The second test follows marks through turns,
 * undo, removal and a change of picture.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "app/FrameTestSupport.h"
#include "image/DibGdi.h"
#include "image/DibTestPictures.h"
#include "marks/MarkDrawing.h"
#include "marks/MarkOrientation.h"
#include "resource.h"
#include "transfer/ClipboardTestSupport.h"
#include "ui/DeviceContext.h"

namespace {

// Red changes with x and green with y, so a shifted, turned or mirrored picture gives different
// colours. The mask wraps large values: at (40, 60) red is 280 & 0xFF = 24 and green is 180.
COLORREF TargetColor(int x, int y) {
  return RGB((x * 7) & 0xFF, (y * 3) & 0xFF, 160);
}

// A captured window with a button and a check box, away from the frame.
struct MarkedWindow {
  // A borderless popup of 300 x 200, so the children's client coordinates are also their
  // coordinates in the captured picture.
  PaintedTestWindow window{{650, 120, 950, 320}, WS_POPUP, TargetColor, L"Mark target"};
  MarkedWindow() {
    CreateWindowExW(0, L"BUTTON", L"OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 40, 60, 80, 25,
                    window.hwnd(), nullptr, nullptr, nullptr);
    CreateWindowExW(0, L"BUTTON", L"Proxy", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 160, 120, 100,
                    20, window.hwnd(), nullptr, nullptr, nullptr);
    UpdateWindow(window.hwnd());
    // UpdateWindow paints the parent at once; the pump gives the two child controls time to draw
    // before a test captures them.
    PumpMessages(100);
  }
};

PackedDib PixelsOf(HBITMAP bitmap) {
  WindowDc screen(nullptr);
  PackedDib block;
  // EXPECT, not ASSERT: a fatal assertion needs a function returning void.
  EXPECT_TRUE(DibFromBitmap(screen.get(), bitmap, nullptr, block));
  return block;
}

// Every pixel's colour, top line first, whatever the block's depth.
std::vector<COLORREF> ColorsOf(const PackedDib& dib) {
  DibLayout l;
  std::vector<COLORREF> out;
  if (!DibLayoutOf(dib, l)) return out;
  for (uint32_t y = 0; y < l.height; ++y) {
    for (uint32_t x = 0; x < uint32_t(l.width); ++x) out.push_back(BlockPixel(dib, x, y));
  }
  return out;
}

// What the portable renderer makes of the document's current picture and marks.
std::vector<COLORREF> RenderedByTheEngine(const PictureDocument& doc) {
  // Drawn on a copy of the bitmap's pixels, so the document's own picture stays unmarked.
  // Orientation and bounds are those of the moment, so call this again after a turn.
  PackedDib picture = PixelsOf(doc.CurrentBitmap());
  const Rect bounds = doc.Current().Bounds();
  EXPECT_TRUE(DrawMarks(picture, MarksInPicture(doc.Marks(), doc.Orientation(), bounds)));
  return ColorsOf(picture);
}

// The entry of the snapshot item whose text is `text`.
uint32_t EntryOf(const ControlSnapshot& snapshot, const std::u16string& text) {
  // The first match wins. The text is the quoted caption, a colon and the window class, which is
  // why the check box is also looked up as a Button.
  for (const ControlItem& item : snapshot.items) {
    if (item.text == text) return item.entry;
  }
  ADD_FAILURE() << "no such control";
  return 0;
}

// Reads the command state afresh on every call, so the answer reflects the marks and selection at
// that moment.
bool Enabled(CMainFrame& frame, UINT id) {
  return CMainFrame::EvaluateCommand(id, frame.CurrentCommandState()).enabled;
}

}  // namespace

TEST(Marks, TheTreeMenuMarksTheSelectedControlAndTheCopyEqualsThePortableRenderer) {
  TestFrame t;
  MarkedWindow target;
  t.frame->CaptureWindow(target.window.hwnd());
  PumpMessages(100);
  const PictureDocument& doc = t.frame->Document();
  const uint32_t ok = EntryOf(doc.Snapshot(), u"\"OK\":Button");
  const uint32_t proxy = EntryOf(doc.Snapshot(), u"\"Proxy\":Button");

  // The tree's menu holds the mark commands, each run as the menu runs it.
  HMENU bar = GetMenu(t.frame->hwnd());
  ASSERT_NE(bar, nullptr);
  for (UINT id : {ID_MARK_NUMBER, ID_MARK_FRAME, ID_MARK_SPOTLIGHT, ID_MARK_REDACT}) {
    EXPECT_TRUE(Enabled(*t.frame, id)) << id << ": the root is selected after a capture";
  }
  EXPECT_FALSE(Enabled(*t.frame, ID_MARK_REMOVE_CONTROL));
  EXPECT_FALSE(Enabled(*t.frame, ID_MARK_REMOVE_ALL));

  ASSERT_TRUE(t.frame->Tree().SelectItemWithData(ok));
  PumpMessages(50);
  // SendMessageW returns only after the frame has handled the command, so the marks are in place
  // without pumping.
  SendMessageW(t.frame->hwnd(), WM_COMMAND, ID_MARK_NUMBER, 0);
  SendMessageW(t.frame->hwnd(), WM_COMMAND, ID_MARK_FRAME, 0);
  SendMessageW(t.frame->hwnd(), WM_COMMAND, ID_MARK_SPOTLIGHT, 0);
  ASSERT_TRUE(t.frame->Tree().SelectItemWithData(proxy));
  PumpMessages(50);
  SendMessageW(t.frame->hwnd(), WM_COMMAND, ID_MARK_SPOTLIGHT, 0);
  SendMessageW(t.frame->hwnd(), WM_COMMAND, ID_MARK_REDACT, 0);
  SendMessageW(t.frame->hwnd(), WM_COMMAND, ID_MARK_NUMBER, 0);

  // Six commands make five marks: number, frame, spotlight, redact, number. The spotlight asked
  // for Proxy becomes a second target of the mark at index 2.
  ASSERT_EQ(doc.Marks().size(), 5u) << "the second spotlight joined the first";
  EXPECT_EQ(doc.Marks()[0].kind, MarkKind::kNumber);
  EXPECT_EQ(doc.Marks()[0].targets[0].control, int32_t(ok));
  // From the button's position and size: 40 + 80 = 120 and 60 + 25 = 85.
  EXPECT_EQ(doc.Marks()[0].targets[0].rect, (Rect{40, 60, 120, 85}));
  EXPECT_EQ(doc.Marks()[2].kind, MarkKind::kSpotlight);
  ASSERT_EQ(doc.Marks()[2].targets.size(), 2u);
  EXPECT_EQ(doc.Marks()[2].targets[1].rect, (Rect{160, 120, 260, 140}));
  EXPECT_TRUE(Enabled(*t.frame, ID_MARK_REMOVE_CONTROL));
  EXPECT_TRUE(Enabled(*t.frame, ID_MARK_REMOVE_ALL));

  // The picture itself is untouched; the view, the copy and the engine agree on the marks.
  const std::vector<COLORREF> expected = RenderedByTheEngine(doc);
  // Proves that the marks change pixels; otherwise the comparisons below would also hold with
  // nothing drawn.
  EXPECT_NE(ColorsOf(PixelsOf(doc.CurrentBitmap())), expected);
  PictureDocument& shownDoc = const_cast<PictureDocument&>(doc);
  ASSERT_TRUE(shownDoc.Shown());
  EXPECT_EQ(ColorsOf(PixelsOf(shownDoc.Shown().bitmap.get())), expected);
  ASSERT_TRUE(t.frame->ExecuteCommand(ID_COPY_WHOLE));
  EXPECT_EQ(ColorsOf(ClipboardDib()), expected);

  // A saved file carries them too, also a file of the control alone.
  const std::wstring path = TempFilePath(L"zephic-marks") + L".bmp";
  ASSERT_TRUE(t.frame->SavePictureTo(TransferScope::Whole, path, PictureFileType::kBmp));
  std::vector<uint8_t> file = ReadFileBytes(path);
  DeleteFileW(path.c_str());
  // Must come before the subtraction below, which is unsigned and would wrap for a shorter file.
  // What follows the file header is a packed DIB.
  ASSERT_GT(file.size(), kBmpFileHeaderSize);
  PackedDib saved;
  ASSERT_TRUE(saved.Assign(file.data() + kBmpFileHeaderSize, file.size() - kBmpFileHeaderSize));
  EXPECT_EQ(ColorsOf(saved), expected);
}

TEST(Marks, FollowTurnsSurviveUndoAndGoWithANewPicture) {
  TestFrame t;
  MarkedWindow target;
  t.frame->CaptureWindow(target.window.hwnd());
  PumpMessages(100);
  const PictureDocument& doc = t.frame->Document();
  ASSERT_TRUE(t.frame->Tree().SelectItemWithData(EntryOf(doc.Snapshot(), u"\"OK\":Button")));
  PumpMessages(50);
  ASSERT_TRUE(t.frame->ExecuteCommand(ID_MARK_FRAME));
  ASSERT_TRUE(t.frame->ExecuteCommand(ID_MARK_NUMBER));
  // Taken before any turn, as the reference for the picture after undo.
  const std::vector<COLORREF> before = RenderedByTheEngine(doc);

  ASSERT_TRUE(t.frame->ExecuteCommand(ID_ROTATE_CW));
  ASSERT_TRUE(t.frame->ExecuteCommand(ID_MIRROR));
  PictureDocument& shownDoc = const_cast<PictureDocument&>(doc);
  ASSERT_TRUE(shownDoc.Shown());
  EXPECT_EQ(ColorsOf(PixelsOf(shownDoc.Shown().bitmap.get())), RenderedByTheEngine(doc));
  // The quarter turn swaps 300 x 200 to 200 x 300, and mirroring keeps that size.
  EXPECT_EQ(doc.Current().Bounds(), (Rect{0, 0, 200, 300}));

  // Undo gives back the picture as captured and leaves the marks.
  ASSERT_TRUE(t.frame->ExecuteCommand(ID_UNDO));
  ASSERT_EQ(doc.Marks().size(), 2u);
  EXPECT_EQ(ColorsOf(PixelsOf(shownDoc.Shown().bitmap.get())), before);

  // Remove this control's marks, then marks again and a new picture.
  ASSERT_TRUE(t.frame->ExecuteCommand(ID_MARK_REMOVE_CONTROL));
  EXPECT_FALSE(doc.HasMarks());
  EXPECT_FALSE(Enabled(*t.frame, ID_MARK_REMOVE_ALL));
  ASSERT_TRUE(t.frame->ExecuteCommand(ID_MARK_REDACT));
  ASSERT_TRUE(t.frame->ExecuteCommand(ID_MARK_REMOVE_ALL));
  EXPECT_FALSE(doc.HasMarks());
  ASSERT_TRUE(t.frame->ExecuteCommand(ID_MARK_REDACT));
  t.frame->CaptureWindow(target.window.hwnd());
  PumpMessages(100);
  EXPECT_FALSE(doc.HasMarks()) << "a new capture starts without marks";
  // Puts a mark on the new capture, so that the check after AdoptPicture has something to lose.
  ASSERT_TRUE(t.frame->ExecuteCommand(ID_MARK_NUMBER));
  WindowDc screen(nullptr);
  // The adopted bitmap has the same pixels as the current picture, so the marks must go because a
  // picture was adopted, not because its content differs.
  t.frame->AdoptPicture(DibCreateSection(screen.get(), PixelsOf(doc.CurrentBitmap())), L"File",
                        CTLKIND_FILE);
  EXPECT_FALSE(doc.HasMarks()) << "nor a picture opened";
  EXPECT_FALSE(Enabled(*t.frame, ID_MARK_NUMBER)) << "an opened picture has no control chosen";
}
