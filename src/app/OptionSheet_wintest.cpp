/*
 * Drives the options sheet as a user would and checks both what it shows and what it returns. The
 * sheet tests give RunDriven two functions: one runs the modal sheet, the other finds its windows,
 * reads and operates the controls, and posts the button that ends it. What the second function
 * sees is kept in local variables and compared after the run. A further test reads the style of
 * the page's dialog template straight from the resources, without opening a window.
 */
#include "app/OptionSheet.h"

#include <gtest/gtest.h>

#include <cstring>

#include "resource.h"
#include "ui/ModalTestDriver.h"
#include "ui/Window.h"

namespace {

// The sheet tests find the sheet by this text, so it has to match the caption the sheet shows.
const wchar_t kSheetCaption[] = L"ﾌﾟﾛﾊﾟﾃｨ ｼｰﾄ";
// The colour dialog's red, green and blue fields.
constexpr int kRedField = 706;
constexpr int kGreenField = 707;
constexpr int kBlueField = 708;
constexpr int kApplyButton = 0x3021;

// Reads the middle of the swatch from the page's device context, because the page itself paints
// the colour there. A swatch reaching from x 10 to 30 is read at x 20, clear of its edges.
COLORREF SwatchPixel(HWND page) {
  RECT swatch{};
  GetWindowRect(GetDlgItem(page, IDC_SWATCH), &swatch);
  MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&swatch), 2);
  HDC dc = GetDC(page);
  const COLORREF pixel =
      GetPixel(dc, (swatch.left + swatch.right) / 2, (swatch.top + swatch.bottom) / 2);
  ReleaseDC(page, dc);
  return pixel;
}

// The swatch once it shows `expected`, or what it shows when it does not come to that.
COLORREF SwatchPixelOnceItIs(HWND page, COLORREF expected) {
  // CLR_INVALID is not an RGB value, so a pixel that was never read cannot pass for a colour.
  COLORREF pixel = CLR_INVALID;
  // Painting follows a change with a delay, so the pixel is polled: null keeps the wait going, and
  // the page handle merely serves as the non-null value that ends it.
  WaitForWindow(
      [&]() -> HWND {
        pixel = SwatchPixel(page);
        return pixel == expected ? page : nullptr;
      },
      3000);
  return pixel;
}

// Puts the colour together from the three number fields, each read as unsigned and cut to a byte.
COLORREF ColourInFields(HWND colourDialog) {
  auto field = [&](int id) {
    return static_cast<BYTE>(GetDlgItemInt(colourDialog, id, nullptr, FALSE));
  };
  return RGB(field(kRedField), field(kGreenField), field(kBlueField));
}

// Writes each channel as unsigned decimal text: teal becomes 0, 128 and 128.
void SetColourFields(HWND colourDialog, COLORREF colour) {
  SetDlgItemInt(colourDialog, kRedField, GetRValue(colour), FALSE);
  SetDlgItemInt(colourDialog, kGreenField, GetGValue(colour), FALSE);
  SetDlgItemInt(colourDialog, kBlueField, GetBValue(colour), FALSE);
}

// What the driving function saw, checked once the sheet has ended. The defaults are values the
// checks reject, such as a visible Apply button or an invalid colour, so a step that was never
// reached shows up as a failure.
struct Seen {
  bool sheetFound = false;
  bool colourDialogFound = false;
  std::wstring tabText;
  int tabCount = 0;
  bool applyShown = true;
  bool helpShown = true;
  COLORREF swatchFirst = CLR_INVALID;
  COLORREF colourDialogInitial = CLR_INVALID;
  COLORREF swatchAfter = CLR_INVALID;
};

}  // namespace

// The cases vary whether the colour dialog is opened, how it ends and how the sheet ends. In the
// second case the swatch already shows red, yet the result is empty because the sheet is
// cancelled. In the third the sheet is confirmed, but cancelling the colour dialog has left teal
// in place.
TEST(OptionSheet, ColourIsReturnedOnlyWhenTheSheetEndsWithOk) {
  constexpr COLORREF kWhite = RGB(255, 255, 255);
  constexpr COLORREF kRed = RGB(255, 0, 0);
  constexpr COLORREF kTeal = RGB(0, 128, 128);
  struct Case {
    const char* what;
    COLORREF initial;
    bool changeColour;     // open the colour dialog at all
    COLORREF chosen;       // typed into the colour dialog's fields
    bool confirmColour;    // OK (else Cancel) on the colour dialog
    bool confirmSheet;     // OK (else Cancel) on the sheet
    COLORREF swatchAfter;  // the swatch before the sheet closes
    std::optional<COLORREF> expected;
  };
  const Case cases[] = {
      {"white to red, both confirmed", kWhite, true, kRed, true, true, kRed, kRed},
      {"chosen but sheet cancelled", kTeal, true, kRed, true, false, kRed, std::nullopt},
      {"colour dialog cancelled", kTeal, true, kRed, false, true, kTeal, kTeal},
      {"confirmed without a change", kTeal, false, 0, false, true, kTeal, kTeal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Seen seen;
    const auto result = RunDriven<std::optional<COLORREF>>(
        [&] {
          const auto chosen = RunOptionsSheet(nullptr, OptionValues{c.initial, 0});
          // Only the colour matters in this test; the language goes in as 0 and is not looked at
          // afterwards.
          return chosen ? std::optional<COLORREF>(chosen->backColor) : std::nullopt;
        },
        [&](DWORD uiThread) {
          HWND sheet = WaitForWindow([] { return FindShownDialog(kSheetCaption); });
          if (sheet == nullptr) return;
          seen.sheetFound = true;
          HWND page = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
          HWND tabs = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETTABCONTROL, 0, 0));
          seen.tabCount = static_cast<int>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0));
          wchar_t tabText[64] = L"";
          TCITEMW tab{};
          // With TCIF_TEXT the tab control copies its label into the buffer given here, up to the
          // stated size.
          tab.mask = TCIF_TEXT;
          tab.pszText = tabText;
          tab.cchTextMax = 64;
          SendMessageW(tabs, TCM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tab));
          seen.tabText = tabText;
          // A button that does not exist counts as hidden too: GetDlgItem gives null, and
          // IsWindowVisible is then FALSE.
          seen.applyShown = IsWindowVisible(GetDlgItem(sheet, kApplyButton)) != FALSE;
          seen.helpShown = IsWindowVisible(GetDlgItem(sheet, IDHELP)) != FALSE;
          seen.swatchFirst = SwatchPixelOnceItIs(page, c.initial);

          if (c.changeColour) {
            // Posted rather than sent: the handler opens a modal dialog, and a sent message would
            // not return until that dialog had closed, leaving nobody to operate it.
            PostMessageW(page, WM_COMMAND, MAKEWPARAM(IDC_CHANGE_COLOR, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(page, IDC_CHANGE_COLOR)));
            // The colour dialog is recognised by its owner, which OnChangeColor sets to the sheet
            // and not to the page.
            HWND colourDialog = WaitForWindow([&] {
              return FindThreadDialog(uiThread,
                                      [&](HWND w) { return GetWindow(w, GW_OWNER) == sheet; });
            });
            if (colourDialog == nullptr) return;
            seen.colourDialogFound = true;
            seen.colourDialogInitial = ColourInFields(colourDialog);
            SetColourFields(colourDialog, c.chosen);
            // A button id with notification code 0 is what a click on OK or Cancel would deliver.
            PostMessageW(colourDialog, WM_COMMAND, c.confirmColour ? IDOK : IDCANCEL, 0);
            // The sheet may only be pressed after the colour dialog is gone, since its owner is
            // disabled while it is open. The sheet handle returned here just means that the wait
            // is over.
            WaitForWindow([&] { return IsWindow(colourDialog) ? nullptr : sheet; });
          }
          // Waits for the colour this case expects; after a cancelled colour dialog that is still
          // the initial one.
          seen.swatchAfter = SwatchPixelOnceItIs(page, c.swatchAfter);
          PostMessageW(sheet, PSM_PRESSBUTTON, c.confirmSheet ? PSBTN_OK : PSBTN_CANCEL, 0);
        });

    ASSERT_TRUE(seen.sheetFound);
    EXPECT_EQ(result, c.expected);
    EXPECT_EQ(seen.tabCount, 1);
    EXPECT_EQ(seen.tabText, L"オプション");
    EXPECT_FALSE(seen.applyShown);
    EXPECT_FALSE(seen.helpShown);
    EXPECT_EQ(seen.swatchFirst, c.initial);
    // The case that leaves the colour dialog closed has nothing to compare here.
    if (c.changeColour) {
      EXPECT_TRUE(seen.colourDialogFound);
      EXPECT_EQ(seen.colourDialogInitial, c.initial);
    }
    EXPECT_EQ(seen.swatchAfter, c.swatchAfter);
  }
}

// The page is a disabled child with a caption and its own font, as a property page must be.
TEST(OptionSheet, PageTemplateHasThePropertyPageStyle) {
  HRSRC found = FindResourceW(Window::Instance(), MAKEINTRESOURCEW(IDD_OPTIONS_PAGE), RT_DIALOG);
  ASSERT_NE(found, nullptr);
  const auto* bytes =
      static_cast<const BYTE*>(LockResource(LoadResource(Window::Instance(), found)));
  ASSERT_NE(bytes, nullptr);
  // An extended template starts with version 1 and signature 0xFFFF; its style follows the
  // help id and the extended style.
  WORD version = 0;
  WORD signature = 0;
  std::memcpy(&version, bytes, 2);
  std::memcpy(&signature, bytes + 2, 2);
  // In an extended template the style follows two 2-byte words, the 4-byte help id and the 4-byte
  // extended style: 2 + 2 + 4 + 4 = 12. A plain template begins with its style, hence offset 0.
  const size_t styleOffset = version == 1 && signature == 0xFFFF ? 12 : 0;
  DWORD style = 0;
  std::memcpy(&style, bytes + styleOffset, sizeof(style));
  // WS_CHILD (0x40000000), WS_DISABLED (0x08000000), WS_CAPTION (0x00C00000) and DS_SETFONT (0x40)
  // added up. Comparing the whole word also rejects an additional style bit.
  EXPECT_EQ(style, 0x48C00040u);
}

// The language choice: the stored value shows as its button, and the button the user picks is
// returned with OK only; the colour travels unchanged beside it.
TEST(OptionSheet, LanguageChoiceShowsTheStoredValueAndReturnsThePickedOne) {
  constexpr COLORREF kTeal = RGB(0, 128, 128);
  struct Case {
    const char* what;
    uint32_t stored;
    int shownButton;   // checked when the sheet opens
    int pickedButton;  // 0: none clicked
    bool confirmSheet;
    std::optional<uint32_t> expected;
  };
  // The stored numbers are 0 for automatic, 1 for Japanese and 2 for English.
  const Case cases[] = {
      {"automatic to English", 0, IDC_LANGUAGE_AUTO, IDC_LANGUAGE_ENGLISH, true, 2},
      {"English to Japanese", 2, IDC_LANGUAGE_ENGLISH, IDC_LANGUAGE_JAPANESE, true, 1},
      {"Japanese to automatic", 1, IDC_LANGUAGE_JAPANESE, IDC_LANGUAGE_AUTO, true, 0},
      {"picked but cancelled", 0, IDC_LANGUAGE_AUTO, IDC_LANGUAGE_JAPANESE, false, std::nullopt},
      // A value this program does not know reads as automatic and is kept unless changed.
      {"unknown value kept", 9, IDC_LANGUAGE_AUTO, 0, true, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int shown = 0;
    const auto result = RunDriven<std::optional<OptionValues>>(
        [&] {
          return RunOptionsSheet(nullptr, OptionValues{kTeal, c.stored});
        },
        [&](DWORD) {
          HWND sheet = WaitForWindow([] { return FindShownDialog(kSheetCaption); });
          if (sheet == nullptr) return;
          HWND page = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
          for (int id : {IDC_LANGUAGE_AUTO, IDC_LANGUAGE_JAPANESE, IDC_LANGUAGE_ENGLISH}) {
            // Keeps the id of the checked button. A second checked button turns it into -1, which
            // no case expects, and with none checked it stays 0.
            if (IsDlgButtonChecked(page, id) == BST_CHECKED) shown = shown == 0 ? id : -1;
          }
          if (c.pickedButton != 0) {
            // Sent, so the click has been handled before the button that ends the sheet is posted.
            SendDlgItemMessageW(page, c.pickedButton, BM_CLICK, 0, 0);
          }
          PostMessageW(sheet, PSM_PRESSBUTTON, c.confirmSheet ? PSBTN_OK : PSBTN_CANCEL, 0);
        });
    EXPECT_EQ(shown, c.shownButton);
    if (c.expected) {
      ASSERT_TRUE(result.has_value());
      // Compares both fields, so a colour altered on the way through the sheet fails here as well.
      EXPECT_EQ(*result, (OptionValues{kTeal, *c.expected}));
    } else {
      EXPECT_FALSE(result.has_value());
    }
  }
}
