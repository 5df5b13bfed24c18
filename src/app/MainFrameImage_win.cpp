// The main frame's colour-depth conversions, transforms and undo.
#include "app/MainFrame.h"

#include <commctrl.h>

#include "image/ColorConvert.h"
#include "image/IndexedConvert.h"
#include "image/DibGdi.h"
#include "image/Progress.h"
#include "image/ToneTransform.h"
#include "image/Transform.h"
#include "resource.h"
#include "ui/DeviceContext.h"
#include "ui/PrivateMessages.h"

namespace {

enum TransformKind { TK_ROTATE = 0, TK_NEGATIVE = 1, TK_GREYSCALE = 2, TK_MIRROR = 3, TK_FLIP = 4 };

class ProgressBarSink final : public ProgressSink {
 public:
  explicit ProgressBarSink(HWND bar) : bar_(bar) {}
  void SetPos(int percent) override { SendMessageW(bar_, PBM_SETPOS, static_cast<WPARAM>(percent), 0); }

 private:
  HWND bar_;
};

// The wait cursor and the progress bar for the span of one long command.
class BusyScope {
 public:
  explicit BusyScope(HWND bar) : bar_(bar), previous_(SetCursor(LoadCursorW(nullptr, IDC_WAIT))) {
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
  int made = 0;
  {
    BusyScope busy(m_wndProgress);
    ProgressBarSink progress(m_wndProgress);
    HBITMAP current = m_view.GetCurrentBitmap();
    if (current != nullptr) {
      WindowDc dc(hwnd());
      PackedDib source, expanded, result;
      bool converted = false;
      if (DibFromBitmap(dc.get(), current, m_view.GetCurrentPalette(), source) &&
          DibTo24Bits(source, expanded, &progress)) {
        if (bits == 1 || bits == 4 || bits == 8) {
          converted = DibToIndexed(expanded, result, fixedPalette, bits, &progress);
        } else if (bits == 16 || bits == 24 || bits == 32) {
          converted = DibToDirect(expanded, result, bits, &progress);
        }
      }
      if (converted) {
        if (GdiBitmap section = DibCreateSection(dc.get(), result)) {
          GdiPalette palette = DibPaletteFromSection(dc.get(), section.get());
          m_view.SetConverted(std::move(section), std::move(palette));
          made = 1;
        }
      }
    }
  }
  InvalidateRect(m_view.hwnd(), nullptr, TRUE);
  std::wstring text;
  WindowDc dc(hwnd());
  DibBitsText(dc.get(), m_view.GetConvertedBitmap(), text);
  ShowBitsText(text);
  UpdateFileSize();
  return made;
}

void CMainFrame::TransformPicture(int kind, int angle) {
  EnsureProgressBar();
  Rect carried = m_view.GetRange();
  bool carry = !carried.IsEmpty() && m_view.MapRectToCapture(carried);
  {
    BusyScope busy(m_wndProgress);
    ProgressBarSink progress(m_wndProgress);
    HBITMAP current = m_view.GetCurrentBitmap();
    BITMAP bm{};
    if (current != nullptr && GetObjectW(current, sizeof(bm), &bm) != 0) {
      WindowDc dc(hwnd());
      PackedDib source, result;
      if (DibFromBitmap(dc.get(), current, m_view.GetCurrentPalette(), source)) {
        bool done = false;
        OrientationStepKind step = OrientationStepKind::kMirror;
        bool geometric = true;
        switch (kind) {
          case TK_ROTATE:
            done = DibRotate(source, angle, result, &progress);
            step = angle == -90 ? OrientationStepKind::kRotateClockwise
                   : angle == 90 ? OrientationStepKind::kRotateCounterClockwise
                                 : OrientationStepKind::kRotate180;
            break;
          case TK_NEGATIVE:
            done = DibNegative(source, result, &progress);
            geometric = false;
            break;
          case TK_GREYSCALE:
            done = DibGreyscale(source, result, &progress);
            geometric = false;
            break;
          case TK_MIRROR:
            done = DibMirror(source, result, &progress);
            step = OrientationStepKind::kMirror;
            break;
          case TK_FLIP:
            done = DibFlip(source, result, &progress);
            step = OrientationStepKind::kFlip;
            break;
          default: break;
        }
        if (done) {
          if (GdiBitmap section = DibCreateSection(dc.get(), result)) {
            GdiPalette palette = DibPaletteFromSection(dc.get(), section.get());
            m_view.SetConverted(std::move(section), std::move(palette));
            if (geometric) m_view.ComposeOrientation(OrientationStepFor(step, bm.bmWidth, bm.bmHeight));
          }
        }
      }
    }
  }
  // The shown area follows the new orientation (which also empties the range); a range that
  // could be carried is then put back on the same picture content.
  SendMessageW(hwnd(), UWM_SELCHANGE, 0, 0);
  if (carry) m_view.SetRange(m_view.MapRectFromCapture(carried));
  InvalidateRect(m_view.hwnd(), nullptr, TRUE);
  UpdateFileSize();
}

void CMainFrame::OnUndo() {
  Rect carried = m_view.GetRange();
  bool carry = !carried.IsEmpty() && m_view.MapRectToCapture(carried);
  m_view.DiscardConverted();
  m_view.ResetOrientation();
  SendMessageW(hwnd(), UWM_SELCHANGE, 0, 0);
  if (carry) m_view.SetRange(m_view.MapRectFromCapture(carried));
  InvalidateRect(m_view.hwnd(), nullptr, TRUE);
  std::wstring text;
  WindowDc dc(hwnd());
  DibBitsText(dc.get(), m_view.GetPictureBitmap(), text);
  ShowBitsText(text);
  UpdateFileSize();
}

void CMainFrame::OnColor1Bit() { ConvertColorDepth(1, MonochromePalette()); }
void CMainFrame::OnColor4Bits() { ConvertColorDepth(4, {}); }
void CMainFrame::OnColor4BitsFixed() { ConvertColorDepth(4, Standard16Palette()); }
void CMainFrame::OnColor8Bits() { ConvertColorDepth(8, {}); }
void CMainFrame::OnColor16Bits() { ConvertColorDepth(16, {}); }
void CMainFrame::OnColor24Bits() { ConvertColorDepth(24, {}); }
void CMainFrame::OnGreyscale() { TransformPicture(TK_GREYSCALE, 0); }
void CMainFrame::OnNegative() { TransformPicture(TK_NEGATIVE, 0); }
void CMainFrame::OnFlip() { TransformPicture(TK_FLIP, 0); }
void CMainFrame::OnMirror() { TransformPicture(TK_MIRROR, 0); }
void CMainFrame::OnRotateClockwise() { TransformPicture(TK_ROTATE, -90); }
void CMainFrame::OnRotateCounterClockwise() { TransformPicture(TK_ROTATE, 90); }
void CMainFrame::OnRotate180() { TransformPicture(TK_ROTATE, 180); }
