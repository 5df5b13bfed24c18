// The main frame's copy, save, size-text, paste, open and drop commands.
#include "app/MainFrame.h"

#include <commctrl.h>

#include "capture/ControlKind.h"
#include "image/DibGdi.h"
#include "transfer/Clipboard.h"
#include "transfer/FileDialogs.h"
#include "transfer/PathText.h"
#include "transfer/PictureFile.h"
#include "transfer/TransferMessage.h"
#include "resource.h"
#include "ui/DeviceContext.h"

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
  if (!block) return;
  ReportClipboardResult(hwnd(), PutPictureOnClipboard(hwnd(), std::move(block)));
}

void CMainFrame::SavePictureAs(TransferScope scope) {
  const std::optional<SavePictureChoice> choice =
      AskSavePicturePath(hwnd(), m_strSaveDir, PictureFileTypeFromSetting(settings_.m_dwSaveType));
  if (!choice) return;
  settings_.m_dwSaveType = static_cast<uint32_t>(choice->type);
  const std::wstring& path = choice->path;
  if (!SavePictureTo(scope, path, choice->type)) {
    // The writer reports no reason of its own; the system's last error says what went wrong.
    wchar_t title[64] = L"ZEPHIC";
    LoadStringW(Instance(), IDS_APP_TITLE, title, 64);
    std::wstring message = L"ファイルを保存できませんでした。\n" + path;
    MessageBoxW(hwnd(), message.c_str(), title, MB_OK | MB_ICONEXCLAMATION);
  }
}

bool CMainFrame::SavePictureTo(TransferScope scope, const std::wstring& chosen,
                               PictureFileType chosenType) {
  const PictureSavePlan plan = PlanPictureSave(ToU16(chosen), chosenType);
  const std::wstring path = ToWide(plan.path);
  HCURSOR previous = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  GdiBitmap cropped = CropScope(scope);
  bool written = false;
  if (cropped) {
    WindowDc dc(hwnd());
    written =
        WritePictureFile(dc.get(), cropped.get(), m_view.GetCurrentPalette(), path, plan.type);
  }
  cropped.reset();
  m_strSaveDir = ToWide(GetDirectoryPart(ToU16(path)));
  SetCursor(previous);
  return written;
}

int CMainFrame::CopySizeText(const Rect& rect) {
  if (rect.IsEmpty()) return 0;
  const ClipboardResult result = PutTextOnClipboard(hwnd(), FormatSizeText(rect));
  ReportClipboardResult(hwnd(), result);
  return result == ClipboardResult::kDone ? 1 : 0;
}

void CMainFrame::PastePicture() {
  WindowDc dc(hwnd());
  bool busy = false;
  GdiBitmap bitmap = BitmapFromClipboard(hwnd(), dc.get(), busy);
  if (busy) ReportClipboardResult(hwnd(), ClipboardResult::kBusy);
  if (!bitmap) return;
  AdoptPicture(std::move(bitmap), L"Clipboard", CTLKIND_CLIPBOARD);
}

void CMainFrame::OpenPictureFile() {
  if (const std::optional<std::wstring> path = AskOpenPicturePath(hwnd())) LoadPictureFile(*path);
}

int CMainFrame::LoadPictureFile(const std::wstring& path) {
  WindowDc dc(hwnd());
  GdiBitmap bitmap = LoadPictureFileAsSection(dc.get(), path);
  if (!bitmap) {
    ShowTransferMessage(hwnd(), IDS_OPEN_FAILED, path);
    return 0;
  }
  AdoptPicture(std::move(bitmap), L"File", CTLKIND_FILE);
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
