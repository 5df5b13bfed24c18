// The main frame's copy, save, size-text, paste, open and drop commands.
#include "app/MainFrame.h"

#include <commctrl.h>

#include "capture/ControlKind.h"
#include "image/DibGdi.h"
#include "transfer/Clipboard.h"
#include "transfer/FileDialogs.h"
#include "transfer/PathText.h"
#include "transfer/PictureFile.h"
#include "resource.h"
#include "ui/DeviceContext.h"
#include "ui/ResourceLanguage.h"

namespace {

std::u16string ToU16(const std::wstring& text) { return std::u16string(text.begin(), text.end()); }
std::wstring ToWide(const std::u16string& text) { return std::wstring(text.begin(), text.end()); }

}  // namespace

Rect CMainFrame::ScopeRect(TransferScope scope) const {
  switch (scope) {
    case TransferScope::Whole: return m_view.MapRectFromCapture(m_view.GetPictureRect());
    case TransferScope::Control: return m_view.GetControlRect();
    case TransferScope::Range: return m_view.GetRange();
  }
  return Rect{};
}

// Crops the scope out of the current picture and, for the range, records it as the previous
// range in capture coordinates (whatever the crop gives).
GdiBitmap CMainFrame::CropScope(TransferScope scope) {
  GdiBitmap cropped = m_view.CropPicture(ScopeRect(scope));
  if (scope == TransferScope::Range) {
    m_rcPrevRange = m_view.GetRange();
    m_view.MapRectToCapture(m_rcPrevRange);
  }
  return cropped;
}

void CMainFrame::CopyPictureToClipboard(TransferScope scope) {
  GdiBitmap cropped = CropScope(scope);
  HPALETTE palette = m_view.GetCurrentPalette();
  WindowDc dc(hwnd());
  GlobalMemory block = DibFromBitmapGlobal(dc.get(), cropped.get(), palette);
  cropped.reset();
  PutDibOnClipboard(std::move(block));
}

void CMainFrame::SavePictureAs(TransferScope scope) {
  const std::optional<std::wstring> path = AskSavePicturePath(hwnd(), m_strSaveDir);
  if (!path) return;
  if (!SavePictureTo(scope, *path)) {
    // The writer reports no reason of its own; the system's last error says what went wrong.
    const std::wstring message = LoadResString(IDS_SAVE_FAILED) + L"\n" + *path;
    MessageBoxW(hwnd(), message.c_str(), LoadResString(IDS_APP_TITLE).c_str(),
                MB_OK | MB_ICONEXCLAMATION);
  }
}

bool CMainFrame::SavePictureTo(TransferScope scope, const std::wstring& chosen) {
  const std::wstring path = ToWide(AppendBmpExtensionIfMissing(ToU16(chosen)));
  HCURSOR previous = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  GdiBitmap cropped = CropScope(scope);
  bool written = false;
  if (cropped) {
    WindowDc dc(hwnd());
    written = DibWriteBmpFile(dc.get(), cropped.get(), m_view.GetCurrentPalette(), path);
  }
  cropped.reset();
  m_strSaveDir = ToWide(GetDirectoryPart(ToU16(path)));
  SetCursor(previous);
  return written;
}

int CMainFrame::CopySizeText(const Rect& rect) {
  if (rect.IsEmpty()) return 0;
  return PutTextOnClipboard(FormatSizeText(rect));
}

void CMainFrame::PastePicture() {
  WindowDc dc(hwnd());
  GdiBitmap bitmap = BitmapFromClipboardDib(dc.get());
  if (!bitmap) return;
  AdoptPicture(std::move(bitmap), LoadResString(IDS_CLIPBOARD_ROOT).c_str(), CTLKIND_CLIPBOARD);
}

void CMainFrame::OpenPictureFile() {
  if (const std::optional<std::wstring> path = AskOpenPicturePath(hwnd())) LoadPictureFile(*path);
}

int CMainFrame::LoadPictureFile(const std::wstring& path) {
  WindowDc dc(hwnd());
  GdiBitmap bitmap = LoadBmpFileAsSection(dc.get(), path);
  if (!bitmap) return 0;
  AdoptPicture(std::move(bitmap), LoadResString(IDS_FILE_ROOT).c_str(), CTLKIND_FILE);
  return 1;
}

void CMainFrame::OnDropFiles(HDROP drop) {
  wchar_t path[MAX_PATH] = L"";
  if (DragQueryFileW(drop, 0, path, MAX_PATH) == 0) return;
  LoadPictureFile(path);
}

void CMainFrame::AdoptPicture(GdiBitmap bitmap, const wchar_t* rootText, int kind) {
  BITMAP bm{};
  GetObjectW(bitmap.get(), sizeof(bm), &bm);
  WindowDc dc(hwnd());
  GdiPalette palette = DibPaletteFromSection(dc.get(), bitmap.get());
  std::wstring bits;
  DibBitsText(dc.get(), bitmap.get(), bits);
  ShowBitsText(bits);
  m_view.SetPicture(std::move(bitmap), std::move(palette));
  SetViewZoom(1, 1);
  AdoptPictureSnapshot(m_snapshot, bm.bmWidth, bm.bmHeight,
                       kind == CTLKIND_CLIPBOARD ? PictureOrigin::kClipboard : PictureOrigin::kFile);
  ResetTreeToSingleRoot(rootText, kind);
  InvalidateRect(m_view.hwnd(), nullptr, TRUE);
  UpdateFileSize();
}

void CMainFrame::ResetTreeToSingleRoot(const wchar_t* text, int kind) {
  const std::wstring wide(text);
  m_wndTree.SetSingleRoot(std::u16string(wide.begin(), wide.end()), static_cast<ControlKind>(kind));
}
