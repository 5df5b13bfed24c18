// The main frame's side of the capture session: the dialog, the trigger, and the capture.
#include "app/MainFrame.h"

#include "app/Globals.h"
#include "capture/CapSel.h"
#include "capture/CaptureOptions.h"
#include "capture/LiveElementSource.h"
#include "capture/LiveWindowSource.h"
#include "resource.h"
#include "ui/ProgramMessage.h"
#include "ui/ResourceLanguage.h"

namespace {

constexpr UINT_PTR kCaptureTimerId = 1;
constexpr int kCaptureHotKeyId = 0;

void Warn(UINT textId) {
  ShowProgramMessage(GetActiveWindow(), textId, {});
}

// The option bit means "no cursor", while the dialog's check box and the capture want 1 for "draw
// it", so a set bit gives 0 and a clear bit gives 1.
int DrawCursorFlag() { return (g_dwOptions & kOptionNoCursor) != 0 ? 0 : 1; }

}  // namespace

void CMainFrame::OnCapture() {
  CCapSel dialog(hwnd());
  dialog.m_nMethod = g_nCaptureMethod;
  dialog.m_nSeconds = g_nCaptureSeconds;
  dialog.m_wVk = g_wHotKeyVk;
  dialog.m_wMods = g_wHotKeyMods;
  // The range selection window goes on the dialog's exclude list; GetRectSelWindow may give null,
  // and then nothing is added.
  if (HWND rectSel = m_view.GetRectSelWindow()) dialog.m_aExclude.push_back(rectSel);
  dialog.m_bCaptureMouse = DrawCursorFlag();
  // Leaving here comes before the globals are written, so a cancelled dialog, or one without a
  // target, changes no setting and arms nothing.
  if (dialog.DoModal(hwnd()) != IDOK || dialog.m_hTarget == nullptr) return;

  g_nCaptureMethod = dialog.m_nMethod;
  g_nCaptureSeconds = dialog.m_nSeconds;
  g_wHotKeyVk = dialog.m_wVk;
  g_wHotKeyMods = dialog.m_wMods;
  if (dialog.m_bCaptureMouse == 1) {
    g_dwOptions &= ~kOptionNoCursor;
  } else {
    g_dwOptions |= kOptionNoCursor;
  }
  ArmCapture(dialog.m_hTarget);
}

void CMainFrame::ArmCapture(HWND target) {
  if (g_nCaptureMethod == 0 || g_nCaptureMethod == 1) {
    // A new timer method replaces a pending one: the same identifier takes the new delay.
    m_nCaptureTimer = SetTimer(hwnd(), kCaptureTimerId,
                               CaptureDelayMilliseconds(g_nCaptureMethod, g_nCaptureSeconds), nullptr);
  } else if (g_nCaptureMethod == 2) {
    // Keys 0x61..0x7A (keypad digits and operators, F1..F11) are refused like any other
    // non-letter rather than taken for the letter 0x20 below them.
    if (!IsLetterKey(g_wHotKeyVk)) {
      Warn(IDS_INVALID_HOTKEY);
    } else if (!RegisterHotKey(hwnd(), kCaptureHotKeyId, RegistrationModifiers(g_wHotKeyMods),
                               g_wHotKeyVk)) {
      Warn(IDS_HOTKEY_IN_USE);
    }
  }
  // Reached also after a refused or occupied key: the warning does not stop the target from being
  // kept or the frame from being minimized.
  m_hCaptureTarget = target;
  ShowWindow(hwnd(), SW_MINIMIZE);
}

void CMainFrame::OnTimer(UINT_PTR id) {
  if (id != m_nCaptureTimer || m_nCaptureTimer == 0) return;
  // A window timer repeats until it is killed. Clearing the member as well makes a WM_TIMER
  // already in the queue fail the test above, so one arming gives one capture.
  KillTimer(hwnd(), m_nCaptureTimer);
  m_nCaptureTimer = 0;
  if (m_hCaptureTarget != nullptr) CaptureWindow(m_hCaptureTarget);
  if (IsIconic(hwnd())) ShowWindow(hwnd(), SW_RESTORE);
}

void CMainFrame::OnHotKey() {
  if (m_hCaptureTarget != nullptr) CaptureWindow(m_hCaptureTarget);
  if (IsIconic(hwnd())) ShowWindow(hwnd(), SW_RESTORE);
  UnregisterHotKey(hwnd(), kCaptureHotKeyId);
}

void CMainFrame::OnCaptureAccessible() { g_bAccessible = g_bAccessible != 0 ? 0 : 1; }

void CMainFrame::CaptureWindow(HWND target) {
  LiveWindowSource windows;
  LiveElementSource elements;
  const bool captured = g_bAccessible != 0
                            ? m_document.Capture(target, DrawCursorFlag() == 1, windows, elements)
                            : m_document.Capture(target, DrawCursorFlag() == 1, windows);
  if (!captured) {
    // Told on the restored frame, beside the picture that stays.
    if (IsIconic(hwnd())) ShowWindow(hwnd(), SW_RESTORE);
    // The window may vanish between choosing and capturing. IsWindow, asked after the failure,
    // picks the message that fits.
    ShowProgramMessage(hwnd(), IsWindow(target) ? IDS_CAPTURE_FAILED : IDS_CAPTURE_WINDOW_GONE, {});
    return;
  }
  m_view.OnNewPicture();
  m_wndTree.FillFromSnapshot(m_document.Snapshot());
  // An empty tree has no root control to show, so the read-outs and the zoom reset are skipped;
  // the picture facts below are still updated.
  if (m_wndTree.RootItem() != nullptr) {
    // Control 0 is the captured window itself, so its rectangle spans the whole picture.
    const Rect root = LookupControlRect(m_document.Snapshot(), 0);
    ShowDimensions(root);
    ShowCoordinates(root);
    m_view.ShowControl(&root);
    SetViewZoom(1, 1);
  }
  ShowPictureFacts();
  UpdateWindow(m_view.hwnd());
}
