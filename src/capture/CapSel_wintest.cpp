/*
 * Drives the real capture-target dialog and checks its template, its starting state, the listed
 * windows and the refusals on OK. DoModal occupies the test's thread, so RunDriven starts a second
 * thread that waits for the dialog to show and works its controls through messages. Results are
 * gathered in local variables there and mostly compared after the thread has been joined, which is
 * why they need no lock. Anything that opens a message box has to be posted, since a sent message
 * would not return until the box was closed.
 */
#include "capture/CapSel.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "capture/CaptureOptions.h"
#include "capture/CaptureTargetList.h"
#include "res/resource.h"
#include "ui/ControlTestHost.h"
#include "ui/DeviceContext.h"
#include "ui/Handles.h"
#include "ui/WinTestSupport.h"

namespace {

// "キャプチャーウィンドウの選択"
constexpr const wchar_t* kDialogCaption =
    L"\u30AD\u30E3\u30D7\u30C1\u30E3\u30FC\u30A6\u30A3\u30F3\u30C9\u30A6\u306E\u9078\u629E";
// "キートリガは Ctrl+Alt+* にしてください"
constexpr const wchar_t* kNeedControlAltText =
    L"\u30AD\u30FC\u30C8\u30EA\u30AC\u306F Ctrl+Alt+* \u306B\u3057\u3066\u304F\u3060\u3055\u3044";
// "1 から 99999999 までの整数を入力してください。"
constexpr const wchar_t* kSecondsRangeText =
    L"1 \u304B\u3089 99999999 \u307E\u3067\u306E\u6574\u6570\u3092\u5165\u529B\u3057\u3066"
    L"\u304F\u3060\u3055\u3044\u3002";
// "デスクトップ全体" and "ﾀｲﾄﾙなし", the list's own entries.
constexpr std::u16string_view kWholeDesktopText =
    u"\u30C7\u30B9\u30AF\u30C8\u30C3\u30D7\u5168\u4F53";
constexpr std::u16string_view kUntitledText = u"\uFF80\uFF72\uFF84\uFF99\u306A\u3057";

// Copies unit by unit, which keeps the text intact because wchar_t and char16_t are both 16 bits
// wide on Windows.
std::wstring Wide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }

// Polls until `find` yields a window or about ten seconds have passed.
HWND WaitFor(const std::function<HWND()>& find) {
  // 500 tries with 20 milliseconds between them make the ten seconds.
  for (int i = 0; i < 500; ++i) {
    if (HWND found = find()) return found;
    Sleep(20);
  }
  return nullptr;
}

// A dialog of the given thread, once it is shown: a modal dialog appears only after its
// initialisation, so its controls are set by then.
HWND FindShownDialog(const wchar_t* caption, DWORD threadId) {
  // L"#32770" is the window class of system dialogs and message boxes. The thread is compared as
  // well, so a dialog with the same caption in another running program is not mistaken for this
  // one.
  HWND window = FindWindowW(L"#32770", caption);
  const bool ready = window && GetWindowThreadProcessId(window, nullptr) == threadId &&
                     IsWindowVisible(window);
  return ready ? window : nullptr;
}

std::wstring TextOf(HWND window) {
  wchar_t text[512] = {};
  // Sent as a message because GetWindowTextW cannot fetch a control's text from another process,
  // and WM_GETTEXT works the same for captions and controls. The 512 includes the terminating
  // null, so longer texts are cut.
  SendMessageW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text));
  return text;
}

// Every static text of a message box.
std::vector<std::wstring> StaticTexts(HWND box) {
  std::vector<std::wstring> texts;
  for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t className[32] = {};
    GetClassNameW(child, className, 32);
    // The comparison ignores case, as window class names do. The icon of a message box is a static
    // control too and may add an entry of its own, so callers look for a text among the results
    // instead of counting them.
    if (lstrcmpiW(className, L"Static") == 0) texts.push_back(TextOf(child));
  }
  return texts;
}

// Runs `dialog` modally on this thread while `script` drives it from another thread. The
// script gets the dialog window (null when it never appeared); whatever it leaves open is
// cancelled afterwards.
INT_PTR RunDriven(CCapSel& dialog, const std::function<void(HWND)>& script) {
  // Taken before the driver starts, because inside the driver the same call would name the wrong
  // thread.
  const DWORD uiThread = GetCurrentThreadId();
  std::thread driver([&] {
    HWND window = WaitFor([&] { return FindShownDialog(kDialogCaption, uiThread); });
    script(window);
    // Keeps DoModal from waiting forever when a script returns early. If the script has just
    // posted IDOK, this cancel queues behind it and the OK is handled first.
    if (window && IsWindow(window)) PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
  });
  const INT_PTR result = dialog.DoModal(nullptr);
  // The driver uses the caller's variables by reference, so it must have finished before this
  // function returns.
  driver.join();
  return result;
}

// Presses OK and, when a message box comes, reads it, dismisses it and tells what it said.
std::vector<std::wstring> PressOkExpectingMessage(HWND dialog) {
  // Posted, not sent: the dialog's OK handler stays inside the message box until it is dismissed,
  // and this thread is the one that dismisses it.
  PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  const DWORD uiThread = GetWindowThreadProcessId(dialog, nullptr);
  HWND box = WaitFor([&] {
    HWND found = FindShownDialog(L"ZEPHIC", uiThread);
    // The owner ties the box to this dialog and not to another one of the same thread.
    return found && GetWindow(found, GW_OWNER) == dialog ? found : nullptr;
  });
  if (!box) return {};
  std::vector<std::wstring> texts = StaticTexts(box);
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  // The condition is turned round: the wait ends with a non-null handle once the box is gone, so
  // the next step does not meet a dialog that is still disabled by it.
  WaitFor([&] { return IsWindow(box) ? nullptr : dialog; });
  return texts;
}

bool Contains(const std::vector<std::wstring>& texts, const wchar_t* text) {
  // Compares the characters, since one side is a std::wstring; the whole text must match, not a
  // part of it.
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Copies the capture options' globals into the members as a caller would before DoModal. The tests
// expect these to hold their starting values: method 0, one second and Ctrl+Alt+A.
void SetUpFirstRun(CCapSel& dialog) {
  dialog.m_nMethod = g_nCaptureMethod;
  dialog.m_nSeconds = g_nCaptureSeconds;
  dialog.m_wVk = g_wHotKeyVk;
  dialog.m_wMods = g_wHotKeyMods;
  dialog.m_bCaptureMouse = 1;
}

struct Enabled {
  bool seconds = false;
  bool spin = false;
  bool hotKey = false;
  friend bool operator==(const Enabled&, const Enabled&) = default;
};

// Compares with FALSE because IsWindowEnabled promises only a nonzero value for an enabled window.
Enabled EnabledStates(HWND dialog) {
  return Enabled{IsWindowEnabled(GetDlgItem(dialog, IDC_SECONDS)) != FALSE,
                 IsWindowEnabled(GetDlgItem(dialog, IDC_SECONDS_SPIN)) != FALSE,
                 IsWindowEnabled(GetDlgItem(dialog, IDC_HOTKEY)) != FALSE};
}

}  // namespace

TEST(CaptureTargetDialog, TemplateHasTheControlsTextsAndPlaces) {
  CCapSel dialog(nullptr);
  SetUpFirstRun(dialog);
  // Opened without a modal loop, so the controls can be examined directly on this thread.
  ASSERT_TRUE(dialog.Create(nullptr));
  HWND window = dialog.hwnd();
  EXPECT_EQ(TextOf(window), kDialogCaption);
  LOGFONTW font{};
  GetObjectW(reinterpret_cast<HGDIOBJ>(SendMessageW(window, WM_GETFONT, 0, 0)), sizeof(font),
             &font);
  EXPECT_STREQ(font.lfFaceName, L"System");
  RECT client{};
  GetClientRect(window, &client);
  // The template's size in dialog units. MapDialogRect converts it with the dialog's own font, so
  // the comparison holds at any display scaling.
  RECT size{0, 0, 210, 149};
  MapDialogRect(window, &size);
  EXPECT_EQ(client.right, size.right);
  EXPECT_EQ(client.bottom, size.bottom);

  struct Control {
    int id;
    const wchar_t* className;
    const wchar_t* text;  // null: not checked
    DWORD style;          // bits that must be set
    RECT place;           // left, top, width, height in dialog units; none: placed by itself
  };
  const Control controls[] = {
      {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON, {145, 112, 58, 14}},
      {IDCANCEL, L"Button", L"\uFF77\uFF6C\uFF9D\uFF7E\uFF99", 0, {145, 128, 58, 14}},
      {IDC_WINDOW_LIST, L"ListBox", nullptr,
       // (The border becomes a client edge, and the scroll bar's style bit comes and goes
       // with the need for it.)
       LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT, {7, 7, 199, 82}},
      {IDC_METHOD_NOW, L"Button", L"\u76F4\u3061\u306B", BS_AUTORADIOBUTTON | WS_GROUP,
       {12, 105, 75, 9}},
      {IDC_METHOD_TIMER, L"Button", L"\u30BF\u30A4\u30DE\u30FC\uFF08\u79D2\uFF09",
       BS_AUTORADIOBUTTON, {12, 117, 67, 9}},
      {IDC_METHOD_HOTKEY, L"Button", L"\u30AD\u30FC\u30C8\u30EA\u30AC", BS_AUTORADIOBUTTON,
       {12, 129, 60, 8}},
      {IDC_SECONDS, L"Edit", nullptr, ES_AUTOHSCROLL, {}},
      {IDC_SECONDS_SPIN, L"msctls_updown32", nullptr,
       UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS, {}},
      {IDC_HOTKEY, L"msctls_hotkey32", nullptr, 0, {75, 126, 60, 13}},
      {IDC_CAPTURE_MOUSE, L"Button", L"\uFF8F\uFF73\uFF7D\u3092\uFF77\uFF6C\uFF8C\uFF9F\uFF81\uFF6C",
       BS_AUTOCHECKBOX, {145, 95, 60, 10}},
  };
  for (const Control& c : controls) {
    SCOPED_TRACE(c.id);
    HWND control = GetDlgItem(window, c.id);
    ASSERT_NE(control, nullptr);
    wchar_t className[64] = {};
    GetClassNameW(control, className, 64);
    EXPECT_STREQ(className, c.className);
    if (c.text) {
      EXPECT_EQ(TextOf(control), c.text);
    }
    const auto style = static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE));
    // A button's kind is a number in the low bits, not a set of flags: BS_AUTORADIOBUTTON is 9 and
    // contains the bit of BS_DEFPUSHBUTTON, 1. The mask makes the entire kind count, so Cancel's 0
    // demands a plain push button.
    const DWORD typeMask = lstrcmpW(c.className, L"Button") == 0 ? BS_TYPEMASK : 0;
    EXPECT_EQ(style & (c.style | typeMask), c.style);
    // An empty place has a width of 0 and is skipped; this leaves out the seconds field and its
    // up-down control, which is attached to the field's edge.
    if (c.place.right > 0) {
      // Places and sizes are converted to pixels separately, as the dialog is made.
      RECT pixels = c.place;
      MapDialogRect(window, &pixels);
      const RECT want{pixels.left, pixels.top, pixels.left + pixels.right,
                      pixels.top + pixels.bottom};
      RECT have{};
      GetWindowRect(control, &have);
      // Two points are mapped, turning the screen rectangle into client coordinates of the dialog,
      // the ones the template uses.
      MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&have), 2);
      EXPECT_EQ(have.left, want.left);
      EXPECT_EQ(have.top, want.top);
      EXPECT_EQ(have.right, want.right);
      EXPECT_EQ(have.bottom, want.bottom);
    }
  }
  // The group box has no identifier of its own; it is found by its text.
  HWND group = FindWindowExW(window, nullptr, L"Button",
                             L"\u30AD\u30E3\u30D7\u30C1\u30E3\u30FC\u65B9\u6CD5");
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(group, GWL_STYLE)) & BS_TYPEMASK,
            static_cast<DWORD>(BS_GROUPBOX));
  // UDS_AUTOBUDDY takes the control just before the up-down control in the order of the template,
  // so moving either entry could attach the arrows to the wrong field.
  EXPECT_EQ(reinterpret_cast<HWND>(SendDlgItemMessageW(window, IDC_SECONDS_SPIN, UDM_GETBUDDY, 0, 0)),
            GetDlgItem(window, IDC_SECONDS));
  dialog.DestroyWindow();
}

TEST(CaptureTargetDialog, FirstRunShowsTheStartingOptionsAndEnablesByMethod) {
  CCapSel dialog(nullptr);
  SetUpFirstRun(dialog);

  struct Seen {
    bool opened = false;
    UINT checked[3] = {};
    std::wstring seconds;
    LRESULT hotKey = 0, spinRange = 0, selection = -1, itemHeight = 0;
    std::wstring firstText;
    HWND firstData = nullptr;
    UINT mouse = 0;
    Enabled enabledAfter[4];
  } seen;
  // The 0 stands for no click, so the first snapshot shows what OnInitDialog enabled by itself.
  const int clicks[] = {0, IDC_METHOD_TIMER, IDC_METHOD_HOTKEY, IDC_METHOD_NOW};

  const INT_PTR result = RunDriven(dialog, [&](HWND window) {
    if (!window) return;
    seen.opened = true;
    // Relies on the three radio buttons having consecutive identifiers.
    for (int i = 0; i < 3; ++i) seen.checked[i] = IsDlgButtonChecked(window, IDC_METHOD_NOW + i);
    seen.seconds = TextOf(GetDlgItem(window, IDC_SECONDS));
    seen.hotKey = SendDlgItemMessageW(window, IDC_HOTKEY, HKM_GETHOTKEY, 0, 0);
    seen.spinRange = SendDlgItemMessageW(window, IDC_SECONDS_SPIN, UDM_GETRANGE, 0, 0);
    HWND list = GetDlgItem(window, IDC_WINDOW_LIST);
    seen.selection = SendMessageW(list, LB_GETCURSEL, 0, 0);
    seen.itemHeight = SendMessageW(list, LB_GETITEMHEIGHT, 0, 0);
    wchar_t text[300] = {};
    SendMessageW(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
    seen.firstText = text;
    seen.firstData = reinterpret_cast<HWND>(SendMessageW(list, LB_GETITEMDATA, 0, 0));
    seen.mouse = IsDlgButtonChecked(window, IDC_CAPTURE_MOUSE);
    for (int i = 0; i < 4; ++i) {
      // BM_CLICK makes the button notify its parent, which leads through OnCommand to
      // OnMethodChanged. The message is sent, so the enabling is complete before the states are
      // read.
      if (clicks[i] != 0) SendDlgItemMessageW(window, clicks[i], BM_CLICK, 0, 0);
      seen.enabledAfter[i] = EnabledStates(window);
    }
  });

  ASSERT_TRUE(seen.opened);
  // The script leaves the dialog open, so RunDriven cancels it; m_hTarget stays null because only
  // OnOK sets it.
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(dialog.m_hTarget, nullptr);
  EXPECT_EQ(seen.checked[0], static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(seen.checked[1], static_cast<UINT>(BST_UNCHECKED));
  EXPECT_EQ(seen.checked[2], static_cast<UINT>(BST_UNCHECKED));
  EXPECT_EQ(seen.seconds, L"1");
  EXPECT_EQ(seen.hotKey, MAKEWORD('A', HOTKEYF_CONTROL | HOTKEYF_ALT));
  EXPECT_EQ(seen.spinRange, MAKELONG(32767, 1));  // maximum low, minimum high
  EXPECT_EQ(seen.selection, 0);
  // A row is as high as a large icon and two pixels more, 34 for an icon of 32.
  EXPECT_EQ(seen.itemHeight, GetSystemMetrics(SM_CYICON) + 2);
  EXPECT_EQ(seen.firstText, Wide(kWholeDesktopText));
  EXPECT_EQ(seen.firstData, GetDesktopWindow());
  EXPECT_EQ(seen.mouse, static_cast<UINT>(BST_CHECKED));

  const Enabled expected[] = {
      {false, false, false},  // at once
      {true, true, false},    // timer
      {false, false, true},   // key trigger
      {false, false, false},  // at once again
  };
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seen.enabledAfter[i], expected[i]);
  }
}

TEST(CaptureTargetDialog, ListsWindowsOnScreenAndReturnsTheChosenOne) {
  const RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  // Two windows that must be listed and five that must not, each of the five ruled out for a
  // different reason. All have a place on the primary screen except the last, which starts 10
  // pixels beyond its right edge.
  ControlTestHost target({200, 200, 400, 300}, nullptr, L"ZephicCapSelTarget");
  ControlTestHost untitled({220, 220, 420, 320}, nullptr, L"");
  ControlTestHost hidden({240, 240, 440, 340}, nullptr, L"ZephicCapSelHidden");
  ShowWindow(hidden.hwnd(), SW_HIDE);
  ControlTestHost minimised({260, 260, 460, 360}, nullptr, L"ZephicCapSelMinimised");
  ShowWindow(minimised.hwnd(), SW_MINIMIZE);
  ControlTestHost excluded({280, 280, 480, 380}, nullptr, L"ZephicCapSelExcluded");
  ControlTestHost ownFrame({300, 300, 500, 400}, nullptr, L"ZephicCapSelOwnFrame");
  ControlTestHost offScreen({area.right + 10, 10, area.right + 210, 110}, nullptr,
                            L"ZephicCapSelOffScreen");
  constexpr COLORREF kIconColor = RGB(255, 128, 0);
  IconHandle icon;
  {
    const int cx = GetSystemMetrics(SM_CXICON), cy = GetSystemMetrics(SM_CYICON);
    WindowDc screen(nullptr);
    // Made compatible with the screen, because a new memory context holds a one-bit bitmap and
    // would yield one without colour.
    GdiBitmap colour(CreateCompatibleBitmap(screen.get(), cx, cy));
    GdiBitmap mask(CreateBitmap(cx, cy, 1, 1, nullptr));
    MemoryDc dc(CreateCompatibleDC(screen.get()));
    GdiBrush brush(CreateSolidBrush(kIconColor));
    const RECT all{0, 0, cx, cy};
    {
      SelectGuard select(dc.get(), colour.get());
      FillRect(dc.get(), &all, brush.get());
    }
    {
      SelectGuard select(dc.get(), mask.get());
      // Black mask bits make every pixel of the icon opaque. The bitmap was created without data,
      // so its contents are undefined until this fill.
      FillRect(dc.get(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    ICONINFO info{TRUE, 0, 0, mask.get(), colour.get()};
    icon.reset(CreateIconIndirect(&info));
  }
  // WindowIcon asks the window's class first, so this icon can show up only when the test window's
  // class has none.
  SendMessageW(target.hwnd(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon.get()));
  PumpMessages(100);

  CCapSel dialog(ownFrame.hwnd());
  SetUpFirstRun(dialog);
  dialog.m_aExclude.push_back(excluded.hwnd());

  struct Item {
    std::wstring text;
    HWND data;
  };
  std::vector<Item> items;
  COLORREF targetIconPixel = CLR_INVALID;
  const INT_PTR result = RunDriven(dialog, [&](HWND window) {
    if (!window) return;
    HWND list = GetDlgItem(window, IDC_WINDOW_LIST);
    const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    int chosen = -1;
    for (LRESULT i = 0; i < count; ++i) {
      wchar_t text[300] = {};
      SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      const auto data = reinterpret_cast<HWND>(
          SendMessageW(list, LB_GETITEMDATA, static_cast<WPARAM>(i), 0));
      items.push_back(Item{text, data});
      if (data == target.hwnd()) chosen = static_cast<int>(i);
    }
    // Returning here leaves the dialog to be cancelled, and the expectations below then report the
    // missing window.
    if (chosen < 0) return;
    // Brings the row into view, since GetPixel can read only what is visible; the redraw and the
    // short pause let the icon reach the screen first.
    SendMessageW(list, LB_SETTOPINDEX, static_cast<WPARAM>(chosen), 0);
    RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    Sleep(100);
    RECT item{};
    SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(chosen), reinterpret_cast<LPARAM>(&item));
    const int cx = GetSystemMetrics(SM_CXICON), cy = GetSystemMetrics(SM_CYICON);
    WindowDc dc(list);
    // Aims at the middle of the icon. For a 32-pixel icon in a 34-pixel row that is 1 + 16 = 17
    // pixels below the top of the row.
    targetIconPixel = GetPixel(dc.get(), CIconListBox::kMargin + cx / 2,
                               item.top + (item.bottom - item.top - cy) / 2 + cy / 2);
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
    PostMessageW(window, WM_COMMAND, IDOK, 0);
  });

  ASSERT_FALSE(items.empty());
  EXPECT_EQ(items.front().text, Wide(kWholeDesktopText));
  EXPECT_EQ(items.front().data, GetDesktopWindow());
  // Searches by handle and not by title, so other windows on the desktop with similar titles
  // cannot disturb the result. The pointer stays valid because items no longer changes.
  auto listed = [&](HWND window) -> const Item* {
    for (const Item& item : items) {
      if (item.data == window) return &item;
    }
    return nullptr;
  };
  ASSERT_NE(listed(target.hwnd()), nullptr);
  EXPECT_EQ(listed(target.hwnd())->text, L"ZephicCapSelTarget");
  ASSERT_NE(listed(untitled.hwnd()), nullptr);
  EXPECT_EQ(listed(untitled.hwnd())->text, Wide(kUntitledText));
  struct Absent {
    const char* what;
    HWND window;
  };
  const Absent absent[] = {{"hidden", hidden.hwnd()},     {"minimised", minimised.hwnd()},
                           {"excluded", excluded.hwnd()}, {"own frame", ownFrame.hwnd()},
                           {"off screen", offScreen.hwnd()}};
  for (const Absent& a : absent) {
    SCOPED_TRACE(a.what);
    EXPECT_EQ(listed(a.window), nullptr);
  }
  EXPECT_EQ(targetIconPixel, kIconColor);
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dialog.m_hTarget, target.hwnd());
  EXPECT_EQ(dialog.m_nMethod, 0);
  EXPECT_EQ(dialog.m_nSeconds, 1u);
}

TEST(CaptureTargetDialog, KeyTriggerWithoutControlAndAltIsRefusedAndTheDialogStays) {
  CCapSel dialog(nullptr);
  SetUpFirstRun(dialog);
  std::vector<std::wstring> message;
  bool stayedOpen = false;
  const INT_PTR result = RunDriven(dialog, [&](HWND window) {
    if (!window) return;
    SendDlgItemMessageW(window, IDC_METHOD_HOTKEY, BM_CLICK, 0, 0);
    // Ctrl alone with Q lacks Alt, so OnOK must show the message and return before closing.
    SendDlgItemMessageW(window, IDC_HOTKEY, HKM_SETHOTKEY, MAKEWORD('Q', HOTKEYF_CONTROL), 0);
    message = PressOkExpectingMessage(window);
    stayedOpen = IsWindow(window) && IsWindowVisible(window);
    // Shift on top of Ctrl and Alt is allowed and has to come back in m_wMods unchanged.
    SendDlgItemMessageW(window, IDC_HOTKEY, HKM_SETHOTKEY,
                        MAKEWORD('Q', HOTKEYF_CONTROL | HOTKEYF_ALT | HOTKEYF_SHIFT), 0);
    PostMessageW(window, WM_COMMAND, IDOK, 0);
  });
  EXPECT_TRUE(Contains(message, kNeedControlAltText));
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dialog.m_nMethod, 2);
  EXPECT_EQ(dialog.m_wVk, 'Q');
  EXPECT_EQ(dialog.m_wMods, HOTKEYF_CONTROL | HOTKEYF_ALT | HOTKEYF_SHIFT);
  // No row was picked, so the target comes from the first row, which is selected when the dialog
  // opens.
  EXPECT_EQ(dialog.m_hTarget, GetDesktopWindow());
}

TEST(CaptureTargetDialog, SecondsOutsideTheRangeAreRefusedAndTheDialogStays) {
  CCapSel dialog(nullptr);
  SetUpFirstRun(dialog);
  // One below the lowest value, one that is no number and one just above 99999999.
  const wchar_t* refused[] = {L"0", L"abc", L"100000000"};
  std::vector<std::vector<std::wstring>> messages;
  std::vector<bool> stayedOpen;
  const INT_PTR result = RunDriven(dialog, [&](HWND window) {
    if (!window) return;
    // Clicked while the field still holds a valid 1. OnMethodChanged reads the seconds too, so a
    // refused text would open its message box inside this sent click and block the script.
    SendDlgItemMessageW(window, IDC_METHOD_TIMER, BM_CLICK, 0, 0);
    for (const wchar_t* text : refused) {
      SetDlgItemTextW(window, IDC_SECONDS, text);
      messages.push_back(PressOkExpectingMessage(window));
      stayedOpen.push_back(IsWindow(window) && IsWindowVisible(window));
    }
    // The largest accepted number, far above the up-down control's 32767, which limits only the
    // arrows.
    SetDlgItemTextW(window, IDC_SECONDS, L"99999999");
    PostMessageW(window, WM_COMMAND, IDOK, 0);
  });
  // Stops here when the dialog never opened, as messages would then be empty and the loop below
  // would check nothing.
  ASSERT_EQ(messages.size(), std::size(refused));
  for (size_t i = 0; i < messages.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(Contains(messages[i], kSecondsRangeText));
    EXPECT_TRUE(stayedOpen[i]);
  }
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dialog.m_nMethod, 1);
  EXPECT_EQ(dialog.m_nSeconds, 99999999u);
}
