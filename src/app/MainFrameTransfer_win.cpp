// The main frame's copy, save, size-text, paste, open and drop commands.
#include "app/MainFrame.h"

#include <commctrl.h>

#include "capture/ControlKind.h"
#include "transfer/Clipboard.h"
#include "transfer/FileDialogs.h"
#include "text/PathText.h"
#include "transfer/PictureFile.h"
#include "ui/ProgramMessage.h"
#include "resource.h"
#include "ui/DeviceContext.h"
#include "ui/ResourceLanguage.h"
#include "ui/WideText.h"

// The scope's rectangle in the picture's coordinates. The whole is mapped from capture
// coordinates; the control and the range come from the view as they are. A value outside the three
// gives a default rectangle.
Rect CMainFrame::ScopeRect(TransferScope scope) const {
  switch (scope) {
    case TransferScope::Whole: return m_document.MapRectFromCapture(m_document.CapturedRect());
    case TransferScope::Control: return m_view.GetControlRect();
    case TransferScope::Range: return m_view.GetRange();
  }
  return Rect{};
}

// A copy or save of the range records it as the previous range, in capture coordinates
// (whatever the copy or save then gives).
void CMainFrame::NoteScopeUsed(TransferScope scope) {
  if (scope != TransferScope::Range) return;
  Rect range = m_view.GetRange();
  // Maps the local copy in place, so the view's own range stays as it is.
  m_document.MapRectToCapture(range);
  m_document.SetPrevRange(range);
}

void CMainFrame::CopyPictureToClipboard(TransferScope scope) {
  GlobalMemory block = m_document.CropToGlobal(ScopeRect(scope));
  // Stands before the check of `block`, so the range is recorded even when the crop gave nothing.
  NoteScopeUsed(scope);
  if (!block) {
    // Without a picture the command ends with no message.
    if (m_document.HasPicture()) ShowProgramMessage(hwnd(), IDS_COPY_FAILED, {});
    return;
  }
  ReportClipboardResult(hwnd(), PutPictureOnClipboard(hwnd(), std::move(block)));
}

void CMainFrame::SavePictureAs(TransferScope scope) {
  const std::optional<SavePictureChoice> choice =
      AskSavePicturePath(hwnd(), m_strSaveDir, PictureFileTypeFromSetting(settings_.m_dwSaveType));
  if (!choice) return;
  // Stored before the save, so the chosen type is remembered even when writing fails.
  settings_.m_dwSaveType = static_cast<uint32_t>(choice->type);
  const std::wstring& path = choice->path;
  DWORD error = 0;
  if (!SavePictureTo(scope, path, choice->type, &error)) {
    ShowProgramMessage(hwnd(), IDS_SAVE_FAILED, path + L"\n" + SystemErrorMessage(error));
  }
}

bool CMainFrame::SavePictureTo(TransferScope scope, const std::wstring& chosen,
                               PictureFileType chosenType, DWORD* error) {
  // Settles the final name and type together: `.png` typed while BMP is chosen writes a PNG, and a
  // name without an extension gets the chosen type's.
  const PictureSavePlan plan = PlanPictureSave(ToU16(chosen), chosenType);
  const std::wstring path = ToWide(plan.path);
  HCURSOR previous = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  // Kept aside, because the previous range, the folder and the cursor are updated after a failed
  // save too.
  const bool written = m_document.SaveCrop(ScopeRect(scope), path, plan.type, error);
  NoteScopeUsed(scope);
  m_strSaveDir = ToWide(GetDirectoryPart(ToU16(path)));
  SetCursor(previous);
  return written;
}

int CMainFrame::CopySizeText(const Rect& rect) {
  // An empty rectangle leaves the clipboard alone and shows no message.
  if (rect.IsEmpty()) return 0;
  const ClipboardResult result = PutTextOnClipboard(hwnd(), FormatSizeText(rect));
  ReportClipboardResult(hwnd(), result);
  return result == ClipboardResult::kDone ? 1 : 0;
}

void CMainFrame::PastePicture() {
  WindowDc dc(hwnd());
  PasteProblem problem = PasteProblem::kNone;
  GdiBitmap bitmap = BitmapFromClipboard(hwnd(), dc.get(), problem);
  if (!bitmap) {
    ReportPasteProblem(hwnd(), problem);  // the picture held stays
    return;
  }
  // The string behind c_str() is a temporary that lives until this call returns.
  AdoptPicture(std::move(bitmap), LoadResString(IDS_CLIPBOARD_ROOT).c_str(), CTLKIND_CLIPBOARD);
}

void CMainFrame::OpenPictureFile() {
  if (const std::optional<std::wstring> path = AskOpenPicturePath(hwnd())) LoadPictureFile(*path);
}

int CMainFrame::LoadPictureFile(const std::wstring& path) {
  WindowDc dc(hwnd());
  GdiBitmap bitmap = LoadPictureFileAsSection(dc.get(), path);
  if (!bitmap) {
    ShowProgramMessage(hwnd(), IDS_OPEN_FAILED, path);
    return 0;
  }
  AdoptPicture(std::move(bitmap), LoadResString(IDS_FILE_ROOT).c_str(), CTLKIND_FILE);
  return 1;
}

void CMainFrame::OnDropFiles(HDROP drop) {
  wchar_t path[MAX_PATH] = L"";
  // Index 0 takes the first file; the rest of the drop is ignored.
  if (DragQueryFileW(drop, 0, path, MAX_PATH) == 0) return;
  LoadPictureFile(path);
}

void CMainFrame::AdoptPicture(GdiBitmap bitmap, const wchar_t* rootText, int kind) {
  const PictureOrigin origin =
      kind == CTLKIND_CLIPBOARD ? PictureOrigin::kClipboard : PictureOrigin::kFile;
  // A bitmap the document refuses ends here, before the view, zoom and tree are touched. The view
  // is told only once the document holds the new picture.
  if (!m_document.Adopt(std::move(bitmap), origin)) return;
  m_view.OnNewPicture();
  SetViewZoom(1, 1);
  ResetTreeToSingleRoot(rootText, kind);
  ShowPictureFacts();
}

void CMainFrame::ResetTreeToSingleRoot(const wchar_t* text, int kind) {
  m_wndTree.SetSingleRoot(ToU16(text), static_cast<ControlKind>(kind));
}
