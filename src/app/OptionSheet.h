#pragma once
// The options sheet: one page on which the picture view's background colour and the language
// of the interface are chosen.

#include <windows.h>

#include <commctrl.h>

#include <cstdint>
#include <optional>

// The page of dialog 103: a swatch of the colour and a button that opens the colour dialog,
// and the language: automatic, Japanese or English.
class COptionPage1 {
 public:
  COptionPage1() = default;
  COptionPage1(const COptionPage1&) = delete;
  COptionPage1& operator=(const COptionPage1&) = delete;

  // What the sheet needs to create the page; the page object must outlive the sheet.
  PROPSHEETPAGEW Descriptor();
  HWND hwnd() const { return hwnd_; }
  // True once the sheet has been closed with OK.
  bool Confirmed() const { return confirmed_; }

  // The colour in the swatch; the caller sets it before the sheet is shown and reads it after.
  COLORREF m_crBkColor = RGB(255, 255, 255);
  // A UiLanguageChoice, in and out the same way.
  uint32_t m_nLanguage = 0;

 private:
  static INT_PTR CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void OnChangeColor();
  void OnPaint();
  void OnInitDialog();

  HWND hwnd_ = nullptr;
  bool confirmed_ = false;
  int shownLanguageButton_ = 0;
};

class COptionSheet {
 public:
  COptionSheet() = default;
  COptionSheet(const COptionSheet&) = delete;
  COptionSheet& operator=(const COptionSheet&) = delete;

  // Runs the sheet modally with OK and Cancel only. IDOK or IDCANCEL; -1 when it cannot be
  // shown.
  INT_PTR DoModal(HWND owner);

  COptionPage1 m_page;
};

struct OptionValues {
  COLORREF backColor = RGB(255, 255, 255);
  uint32_t language = 0;  // a UiLanguageChoice
  friend bool operator==(const OptionValues&, const OptionValues&) = default;
};

// The options command: shows `current` in the sheet and returns the values chosen when the
// sheet ends with OK; nothing when it is cancelled.
std::optional<OptionValues> RunOptionsSheet(HWND owner, const OptionValues& current);
