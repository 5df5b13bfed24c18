/*
 * Runs the real about box modally with a link opener that only records its calls, so the test
 * starts no browser or mail program. A driver callback waits for the dialog, copies its texts and
 * styles into a plain struct, then posts clicks on both link buttons and on OK. The checks come
 * after DoModal has returned and work on the copies, because the dialog's windows no longer exist
 * by then.
 */
#include "app/AboutDlg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MakerContact.h"
#include "resource.h"
#include "ui/ModalTestDriver.h"
#include "zephic_version.h"

namespace {

const wchar_t kAboutCaption[] = L"ﾊﾞｰｼﾞｮﾝ情報(ZEPHIC)";

// Filled by the driver while the dialog is up. If the dialog never appears, found stays false and
// the test stops at its first ASSERT instead of comparing empty texts.
struct Seen {
  bool found = false;
  std::wstring version, mail, webButton, mailButton, ok;
  bool mailReadOnly = false;
  bool hasIcon = false;
};

struct Opened {
  HWND owner;
  std::wstring target;
};

}  // namespace

TEST(AboutDlg, ShowsVersionAndContactAndOpensBothLinks) {
  std::vector<Opened> opened;
  // The opener holds a reference to opened, so opened is declared before the dialog and outlives
  // it.
  CAboutDlg about([&](HWND owner, const std::wstring& target) {
    opened.push_back({owner, target});
  });
  Seen seen;
  const INT_PTR result = RunDriven<INT_PTR>(
      [&] { return about.DoModal(nullptr); },
      [&](DWORD) {
        HWND dialog = WaitForWindow([] { return FindShownDialog(kAboutCaption); });
        if (dialog == nullptr) return;
        seen.found = true;
        seen.version = WindowText(GetDlgItem(dialog, IDC_VERSION_TEXT));
        seen.mail = WindowText(GetDlgItem(dialog, IDC_MAIL_ADDRESS));
        seen.webButton = WindowText(GetDlgItem(dialog, IDC_WEB_PAGE));
        seen.mailButton = WindowText(GetDlgItem(dialog, IDC_SEND_MAIL));
        seen.ok = WindowText(GetDlgItem(dialog, IDOK));
        seen.mailReadOnly =
            (GetWindowLongPtrW(GetDlgItem(dialog, IDC_MAIL_ADDRESS), GWL_STYLE) & ES_READONLY) != 0;
        // Takes the first child of class Static, so the icon has to come before the dialog's other
        // static controls. STM_GETICON answers 0 for a static without an icon.
        HWND icon = FindWindowExW(dialog, nullptr, L"Static", nullptr);
        seen.hasIcon = icon != nullptr && SendMessageW(icon, STM_GETICON, 0, 0) != 0;
        // Posted messages arrive in order: both links are opened before OK ends the dialog.
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_WEB_PAGE, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDC_WEB_PAGE)));
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_SEND_MAIL, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDC_SEND_MAIL)));
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
      });

  ASSERT_TRUE(seen.found);
  EXPECT_EQ(result, IDOK);
  // The test program carries the program's version resource; the box shows the first and
  // third parts of the version.
  EXPECT_EQ(seen.version, L"ZEPHIC Version " + std::to_wstring(ZEPHIC_VERSION_MAJOR) + L"." +
                              std::to_wstring(ZEPHIC_VERSION_PATCH));
  EXPECT_EQ(seen.mail, kMakerMailAddress);
  EXPECT_EQ(seen.webButton, kMakerWebPage);
  EXPECT_EQ(seen.mailButton, L"E-MAIL");
  EXPECT_EQ(seen.ok, L"OK");
  EXPECT_TRUE(seen.mailReadOnly);
  EXPECT_TRUE(seen.hasIcon);

  // An ASSERT rather than an EXPECT, because the lines below index both entries.
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0].target, kMakerWebPage);
  EXPECT_EQ(opened[1].target, std::wstring(L"mailto:") + kMakerMailAddress);
  EXPECT_NE(opened[0].owner, nullptr);
  EXPECT_EQ(opened[0].owner, opened[1].owner);
}
