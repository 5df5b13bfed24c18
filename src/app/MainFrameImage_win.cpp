// The main frame's colour-depth conversions, transforms and undo.
#include "app/MainFrame.h"

#include <commctrl.h>

#include "image/IndexedConvert.h"
#include "image/Progress.h"
#include "resource.h"
#include "ui/ProgramMessage.h"

namespace {

// The bar repaints itself on every new position, and a repaint can cost more than a percent of
// a kernel's work on a large picture (a few milliseconds under Wine); so it moves at most every
// kMinStepMs, still smoothly to the eye, and a command shorter than that leaves it at the 0 it
// was shown with.
class ProgressBarSink final : public ProgressSink {
 public:
  explicit ProgressBarSink(HWND bar) : bar_(bar), shownAt_(GetTickCount64()) {}
  void SetPos(int percent) override {
    if (percent == shown_) return;
    const ULONGLONG now = GetTickCount64();
    if (now - shownAt_ < kMinStepMs) return;
    SendMessageW(bar_, PBM_SETPOS, static_cast<WPARAM>(percent), 0);
    shown_ = percent;
    shownAt_ = now;
  }

 private:
  static constexpr ULONGLONG kMinStepMs = 50;
  HWND bar_;
  int shown_ = 0;
  ULONGLONG shownAt_;
};

// The wait cursor and the progress bar for the span of one long command.
class BusyScope {
 public:
  explicit BusyScope(HWND bar) : bar_(bar), previous_(SetCursor(LoadCursorW(nullptr, IDC_WAIT))) {
    // Set while hidden, where it costs no drawing: the bar starts empty, not where the last
    // command left it.
    SendMessageW(bar_, PBM_SETPOS, 0, 0);
    ShowWindow(bar_, SW_SHOW);
  }
  ~BusyScope() {
    ShowWindow(bar_, SW_HIDE);
    SetCursor(previous_);
  }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  HWND bar_;
  HCURSOR previous_;
};

}  // namespace

void CMainFrame::EnsureProgressBar() {
  if (m_wndProgress != nullptr && IsWindow(m_wndProgress)) return;
  const RECT pane = m_wndStatusBar.PaneRect(ID_INDICATOR_PROGRESS);
  m_wndProgress = CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD | WS_VISIBLE, pane.left,
                                  pane.top, pane.right - pane.left, pane.bottom - pane.top,
                                  m_wndStatusBar.hwnd(), nullptr, Instance(), nullptr);
  SendMessageW(m_wndProgress, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
  SendMessageW(m_wndProgress, PBM_SETSTEP, 1, 0);
}

int CMainFrame::ConvertColorDepth(int bits, std::span<const uint8_t> fixedPalette) {
  EnsureProgressBar();
  bool made = false;
  {
    BusyScope busy(m_wndProgress);
    ProgressBarSink progress(m_wndProgress);
    made = m_document.Convert(bits, fixedPalette, &progress);
  }
  ShowPictureFacts();
  if (!made && m_document.HasPicture()) ShowProgramMessage(hwnd(), IDS_CONVERT_FAILED, {});
  return made ? 1 : 0;
}

void CMainFrame::TransformPicture(PictureTransform transform) {
  EnsureProgressBar();
  Rect carried = m_view.GetRange();
  const bool carry = !carried.IsEmpty() && m_document.MapRectToCapture(carried);
  bool made = false;
  {
    BusyScope busy(m_wndProgress);
    ProgressBarSink progress(m_wndProgress);
    made = m_document.Transform(transform, &progress);
  }
  if (!made) {
    // A refused transform changes nothing: the picture, its orientation and the range stay.
    if (m_document.HasPicture()) ShowProgramMessage(hwnd(), IDS_TRANSFORM_FAILED, {});
    return;
  }
  // The shown area follows the new orientation (which also empties the range); a range that
  // could be carried is then put back on the same picture content.
  SendMessageW(hwnd(), UWM_SELCHANGE, 0, 0);
  if (carry) m_view.SetRange(m_document.MapRectFromCapture(carried));
  InvalidateRect(m_view.hwnd(), nullptr, TRUE);
  UpdateFileSize(StatusBar::Drawing::kWithNextPaint);
}

void CMainFrame::OnUndo() {
  Rect carried = m_view.GetRange();
  const bool carry = !carried.IsEmpty() && m_document.MapRectToCapture(carried);
  m_document.Undo();
  SendMessageW(hwnd(), UWM_SELCHANGE, 0, 0);
  if (carry) m_view.SetRange(m_document.MapRectFromCapture(carried));
  ShowPictureFacts();
}

void CMainFrame::OnColor1Bit() { ConvertColorDepth(1, MonochromePalette()); }
void CMainFrame::OnColor4Bits() { ConvertColorDepth(4, {}); }
void CMainFrame::OnColor4BitsFixed() { ConvertColorDepth(4, Standard16Palette()); }
void CMainFrame::OnColor8Bits() { ConvertColorDepth(8, {}); }
void CMainFrame::OnColor16Bits() { ConvertColorDepth(16, {}); }
void CMainFrame::OnColor24Bits() { ConvertColorDepth(24, {}); }
void CMainFrame::OnGreyscale() { TransformPicture(PictureTransform::kGreyscale); }
void CMainFrame::OnNegative() { TransformPicture(PictureTransform::kNegative); }
void CMainFrame::OnFlip() { TransformPicture(PictureTransform::kFlip); }
void CMainFrame::OnMirror() { TransformPicture(PictureTransform::kMirror); }
void CMainFrame::OnRotateClockwise() { TransformPicture(PictureTransform::kRotateClockwise); }
void CMainFrame::OnRotateCounterClockwise() {
  TransformPicture(PictureTransform::kRotateCounterClockwise);
}
void CMainFrame::OnRotate180() { TransformPicture(PictureTransform::kRotate180); }
