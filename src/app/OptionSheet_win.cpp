/*
 * Shows a modal property sheet with a single page and hands back the colour and language chosen
 * there. RunOptionsSheet copies the current values into the page, DoModal builds the sheet around
 * the page's descriptor, and the page edits its own copies while the sheet is up. The PSN_APPLY
 * notification sets the confirmed flag, which DoModal turns into IDOK or IDCANCEL, so the edits of
 * a cancelled sheet are dropped with the page. Messages reach the page object through a pointer
 * that travels in the descriptor and is kept in the dialog window.
 */
#include "app/OptionSheet.h"

#include <commdlg.h>

#include "app/UiLanguage.h"
#include "resource.h"
#include "ui/DeviceContext.h"
#include "ui/Handles.h"
#include "ui/ResourceLanguage.h"
#include "ui/Window.h"

namespace {

// The colour dialog's custom colours last for the run, as the user expects between openings.
COLORREF g_customColors[16] = {
    RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
    RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
    RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
    RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255)};

}  // namespace

PROPSHEETPAGEW COptionPage1::Descriptor() {
  // Cleared so that a page shown a second time does not report the OK of its earlier run.
  confirmed_ = false;
  PROPSHEETPAGEW page{};
  page.dwSize = sizeof(page);
  page.dwFlags = PSP_DLGINDIRECT;  // no help button
  page.hInstance = Window::Instance();
  page.pResource = FindDialogTemplate(IDD_OPTIONS_PAGE);
  page.pfnDlgProc = &COptionPage1::Procedure;
  // Comes back in the PROPSHEETPAGEW that WM_INITDIALOG receives, which is how the static
  // procedure finds its object.
  page.lParam = reinterpret_cast<LPARAM>(this);
  return page;
}

INT_PTR CALLBACK COptionPage1::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  COptionPage1* self = nullptr;
  if (message == WM_INITDIALOG) {
    const auto* page = reinterpret_cast<const PROPSHEETPAGEW*>(lParam);
    self = reinterpret_cast<COptionPage1*>(page->lParam);
    // Set before the message is handled, because OnInitDialog already works through hwnd_.
    self->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, DWLP_USER, page->lParam);
  } else {
    self = reinterpret_cast<COptionPage1*>(GetWindowLongPtrW(hwnd, DWLP_USER));
  }
  // Messages such as WM_SETFONT arrive before WM_INITDIALOG, when no object is stored in the
  // window yet.
  if (self == nullptr) return FALSE;
  INT_PTR result = FALSE;
  // An exception must not unwind into the system code that called this procedure; the message then
  // counts as not handled.
  try {
    result = self->HandleMessage(message, wParam, lParam);
  } catch (...) {
    result = FALSE;
  }
  // The last message a window gets: the link is cut on both sides, so hwnd() is null once the page
  // is gone.
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, DWLP_USER, 0);
    self->hwnd_ = nullptr;
  }
  return result;
}

INT_PTR COptionPage1::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: OnInitDialog(); return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDC_CHANGE_COLOR && HIWORD(wParam) == BN_CLICKED) {
        OnChangeColor();
        return TRUE;
      }
      return FALSE;
    case WM_PAINT: OnPaint(); return TRUE;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header->code != PSN_APPLY) return FALSE;
      // Without an Apply button the sheet asks for this only when OK ends it.
      confirmed_ = true;
      // The stored value changes only when the user picks another button.
      if (IsDlgButtonChecked(hwnd_, shownLanguageButton_) != BST_CHECKED) {
        if (IsDlgButtonChecked(hwnd_, IDC_LANGUAGE_JAPANESE) == BST_CHECKED) {
          m_nLanguage = kUiLanguageJapanese;
        } else if (IsDlgButtonChecked(hwnd_, IDC_LANGUAGE_ENGLISH) == BST_CHECKED) {
          m_nLanguage = kUiLanguageEnglish;
        } else if (IsDlgButtonChecked(hwnd_, IDC_LANGUAGE_AUTO) == BST_CHECKED) {
          m_nLanguage = kUiLanguageAutomatic;
        }
      }
      // A dialog procedure answers a notification through DWLP_MSGRESULT; the TRUE returned below
      // only says that an answer was stored. PSNRET_NOERROR lets the sheet close.
      SetWindowLongPtrW(hwnd_, DWLP_MSGRESULT, PSNRET_NOERROR);
      return TRUE;
    }
    default: return FALSE;
  }
}

void COptionPage1::OnInitDialog() {
  // A value the program does not know shows as automatic, which is what it means, and stays
  // as it was unless the user picks one.
  shownLanguageButton_ = m_nLanguage == kUiLanguageJapanese  ? IDC_LANGUAGE_JAPANESE
                         : m_nLanguage == kUiLanguageEnglish ? IDC_LANGUAGE_ENGLISH
                                                             : IDC_LANGUAGE_AUTO;
  // Checks one button and clears the others in the id range, so the id of the Japanese button must
  // lie between those of the automatic and English ones.
  CheckRadioButton(hwnd_, IDC_LANGUAGE_AUTO, IDC_LANGUAGE_ENGLISH, shownLanguageButton_);
}

void COptionPage1::OnChangeColor() {
  CHOOSECOLORW choose{};
  choose.lStructSize = sizeof(choose);
  // Owned by the sheet, so the sheet waits for the colour dialog.
  choose.hwndOwner = GetParent(hwnd_);
  choose.rgbResult = m_crBkColor;
  choose.lpCustColors = g_customColors;
  // Makes the dialog start from rgbResult, the page's current colour.
  choose.Flags = CC_RGBINIT;
  // Zero stands for Cancel as well as for an error; either way the colour stays as it was.
  if (!ChooseColorW(&choose)) return;
  m_crBkColor = choose.rgbResult;
  InvalidateRect(hwnd_, nullptr, TRUE);
}

void COptionPage1::OnPaint() {
  PaintDc dc(hwnd_);
  HWND swatch = GetDlgItem(hwnd_, IDC_SWATCH);
  if (swatch == nullptr) return;
  RECT area{};
  GetWindowRect(swatch, &area);
  // A RECT is passed as two points, so both corners go from screen to page coordinates.
  MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&area), 2);
  GdiBrush brush(CreateSolidBrush(m_crBkColor));
  if (brush) FillRect(dc.get(), &area, brush.get());
}

INT_PTR COptionSheet::DoModal(HWND owner) {
  const std::wstring caption = LoadResString(IDS_OPTIONS_CAPTION);
  // The sheet header holds pointers to caption and page, so both must live until PropertySheetW
  // returns.
  PROPSHEETPAGEW page = m_page.Descriptor();
  PROPSHEETHEADERW sheet{};
  sheet.dwSize = sizeof(sheet);
  // OK and Cancel only: no Apply, no Help.
  sheet.dwFlags = PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW;
  sheet.hwndParent = owner;
  sheet.hInstance = Window::Instance();
  sheet.pszCaption = caption.c_str();
  sheet.nPages = 1;
  sheet.nStartPage = 0;
  sheet.ppsp = &page;
  // Only a negative result is used here; whether OK ended the sheet is asked of the page.
  if (PropertySheetW(&sheet) < 0) return -1;
  return m_page.Confirmed() ? IDOK : IDCANCEL;
}

std::optional<OptionValues> RunOptionsSheet(HWND owner, const OptionValues& current) {
  COptionSheet sheet;
  sheet.m_page.m_crBkColor = current.backColor;
  sheet.m_page.m_nLanguage = current.language;
  // A sheet that could not be shown (-1) gives the caller the same empty result as a cancelled
  // one.
  if (sheet.DoModal(owner) != IDOK) return std::nullopt;
  return OptionValues{sheet.m_page.m_crBkColor, sheet.m_page.m_nLanguage};
}
