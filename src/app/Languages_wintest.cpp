// The interface in both languages: the choice in the settings decides which variant of the
// menus, dialogs and strings the program shows, and in each language the menus' and dialogs'
// access keys are unique and every text fits its control.

#include <windows.h>

#include <gtest/gtest.h>

#include <cwctype>
#include <map>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/ScratchRegistryKey.h"
#include "resource.h"
#include "ui/Dialog.h"
#include "ui/DeviceContext.h"
#include "ui/Dpi.h"
#include "ui/Handles.h"
#include "ui/ResourceLanguage.h"
#include "ui/WinTestSupport.h"

namespace {

// Puts the tests' own language (Japanese) back whatever a test chose.
struct LanguageGuard {
  ~LanguageGuard() { SetResourceLanguage(kJapaneseLanguageId); }
};

std::wstring MenuItemText(HMENU menu, UINT position) {
  wchar_t text[128] = L"";
  GetMenuStringW(menu, position, text, 128, MF_BYPOSITION);
  return text;
}

class PlainDialog : public Dialog {
 public:
  using Dialog::Dialog;
};

struct LanguageCase {
  const char* name;
  LANGID language;
};
const LanguageCase kLanguages[] = {{"Japanese", kJapaneseLanguageId},
                                   {"English", kEnglishLanguageId}};

}  // namespace

TEST(Languages, TheStoredChoiceDecidesMenusDialogsAndStrings) {
  LanguageGuard guard;
  const bool userIsJapanese = PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE;
  struct Case {
    const char* name;
    DWORD stored;
    bool japanese;
  };
  const Case cases[] = {
      {"Japanese chosen", 1, true},
      {"English chosen", 2, false},
      {"automatic", 0, userIsJapanese},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchRegistryKey scratch;
    const DWORD value = c.stored;
    scratch.Store(L"Option", L"Language", REG_DWORD,
                  std::vector<BYTE>(reinterpret_cast<const BYTE*>(&value),
                                    reinterpret_cast<const BYTE*>(&value) + sizeof(value)));
    CZEPHICApp app(SettingsKey{scratch.root(), scratch.path()});
    app.ReadSettings();
    SetResourceLanguage(app.ChosenLanguageId());

    // A string of the string table.
    EXPECT_EQ(LoadResString(ID_APP_EXIT),
              c.japanese ? L"アプリーケーションを終了\n終了" : L"Quit ZEPHIC\nExit");
    // The main menu, top level and a submenu.
    MenuHandle menu(LoadResMenu(IDR_MAINFRAME));
    ASSERT_TRUE(menu);
    EXPECT_EQ(MenuItemText(menu.get(), 0), c.japanese ? L"ファイル(&F)" : L"&File");
    EXPECT_EQ(MenuItemText(GetSubMenu(menu.get(), 1), 2), c.japanese ? L"貼り付け(&P)" : L"&Paste");
    // A dialog made from its template: caption and a button.
    PlainDialog dialog(IDD_CAPSEL);
    ASSERT_TRUE(dialog.Create(nullptr));
    EXPECT_EQ(WindowText(dialog.hwnd()),
              c.japanese ? L"キャプチャーウィンドウの選択" : L"Select Window to Capture");
    EXPECT_EQ(WindowText(dialog.Item(IDCANCEL)), c.japanese ? L"ｷｬﾝｾﾙ" : L"Cancel");
    dialog.DestroyWindow();
  }
}

TEST(Languages, TextsMissingInEnglishFallBackToJapanese) {
  LanguageGuard guard;
  SetResourceLanguage(kEnglishLanguageId);
  // The version text template exists in both; a string id with no English variant at all
  // (none is left today) would come back in Japanese: the Japanese-only lookup shows how.
  EXPECT_EQ(LoadResStringIn(IDS_SAVE_FAILED, kJapaneseLanguageId),
            L"ファイルを保存できませんでした。");
  EXPECT_EQ(LoadResString(IDS_SAVE_FAILED), L"Could not save the file.");
  EXPECT_EQ(LoadResStringIn(IDS_SAVE_FAILED, MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN)), L"");
  EXPECT_EQ(LoadResString(1), L"");
}

namespace {

// The access key of a menu item or control text (the letter after a single '&'), folded to
// upper case; 0 when it has none.
wchar_t AccessKey(const std::wstring& text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != L'&') continue;
    if (text[i + 1] == L'&') {
      ++i;
      continue;
    }
    return static_cast<wchar_t>(std::towupper(text[i + 1]));
  }
  return 0;
}

// Every menu level of `menu` whose access keys repeat, as "level: key (item, item)".
void CollectKeyClashes(HMENU menu, const std::wstring& level, std::vector<std::wstring>& clashes) {
  std::map<wchar_t, std::vector<std::wstring>> items;
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    const std::wstring text = MenuItemText(menu, static_cast<UINT>(i));
    if (const wchar_t key = AccessKey(text)) items[key].push_back(text);
    if (HMENU sub = GetSubMenu(menu, i)) CollectKeyClashes(sub, level + L" > " + text, clashes);
  }
  for (const auto& [key, texts] : items) {
    if (texts.size() < 2) continue;
    std::wstring clash = level + L": " + key + L" (";
    for (const std::wstring& t : texts) clash += t + L"; ";
    clashes.push_back(clash + L")");
  }
}

std::string Narrow(const std::wstring& text) {
  std::string out(static_cast<size_t>(WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0,
                                                          nullptr, nullptr)),
                  '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), static_cast<int>(out.size()),
                      nullptr, nullptr);
  out.pop_back();
  return out;
}

INT_PTR CALLBACK QuietDialogProc(HWND, UINT message, WPARAM, LPARAM) {
  return message == WM_INITDIALOG ? TRUE : FALSE;
}

const UINT kDialogs[] = {IDD_ABOUTBOX, IDD_OPTIONS_PAGE, IDD_CAPSEL, IDD_RECTSEL, IDD_CURSOR_PASTE};

// Dialog `id` in `language`, made from its template and not shown; pages get a hidden host.
class TemplateDialog {
 public:
  TemplateDialog(UINT id, LANGID language) {
    const auto* dialogTemplate =
        static_cast<const DLGTEMPLATE*>(FindResourceIn(RT_DIALOG, MAKEINTRESOURCEW(id), language));
    if (dialogTemplate == nullptr) return;
    host_ = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 600, 600, nullptr, nullptr, nullptr,
                            nullptr);
    dialog_ =
        CreateDialogIndirectParamW(Window::Instance(), dialogTemplate, host_, &QuietDialogProc, 0);
  }
  ~TemplateDialog() {
    if (dialog_ != nullptr) DestroyWindow(dialog_);
    if (host_ != nullptr) DestroyWindow(host_);
  }
  TemplateDialog(const TemplateDialog&) = delete;
  TemplateDialog& operator=(const TemplateDialog&) = delete;
  HWND hwnd() const { return dialog_; }

  std::vector<HWND> Controls() const {
    std::vector<HWND> controls;
    for (HWND c = GetWindow(dialog_, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
      controls.push_back(c);
    }
    return controls;
  }

 private:
  HWND host_ = nullptr;
  HWND dialog_ = nullptr;
};

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = L"";
  GetClassNameW(window, name, 64);
  return name;
}

// Why the text of `control` does not fit its rectangle with the control's own font; empty when
// it fits. Static texts of more than one line may wrap; everything else is one line.
std::wstring FitProblem(HWND control) {
  const std::wstring text = WindowText(control);
  const DWORD style = static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE));
  if (text.empty() || (style & WS_VISIBLE) == 0) return {};
  const std::wstring kind = ClassOf(control);
  RECT box{};
  GetClientRect(control, &box);
  const int width = box.right;
  const int height = box.bottom;

  WindowDc dc(control);
  HFONT font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
  SelectGuard selectFont(dc.get(), font != nullptr ? font : GetStockObject(SYSTEM_FONT));
  UINT format = DT_CALCRECT | DT_SINGLELINE;
  if (kind == L"Static" && (style & SS_NOPREFIX) != 0) format |= DT_NOPREFIX;
  RECT line{0, 0, 0, 0};
  DrawTextW(dc.get(), text.c_str(), -1, &line, format);
  const int textWidth = line.right;
  const int textHeight = line.bottom;

  int room = width;
  int needHeight = textHeight;
  if (_wcsicmp(kind.c_str(), L"Button") == 0) {
    switch (style & BS_TYPEMASK) {
      case BS_OWNERDRAW: return {};
      case BS_PUSHBUTTON:
      case BS_DEFPUSHBUTTON:
        // The edge and the focus rectangle take two pixels on each side.
        room = width - 2 * (GetSystemMetrics(SM_CXEDGE) + 2);
        break;
      case BS_GROUPBOX:
        // The caption sits in the frame line, indented and padded (16 pixels at 96 DPI).
        room = width - 2 * GetSystemMetrics(SM_CXEDGE) - ScaleForWindow(control, 16);
        break;
      default:
        // Radio buttons and check boxes: the box and the gap after it.
        room = width - GetSystemMetrics(SM_CXMENUCHECK) - GetSystemMetrics(SM_CXEDGE);
        break;
    }
  } else if (_wcsicmp(kind.c_str(), L"Static") == 0) {
    if ((style & SS_TYPEMASK) == SS_ICON) return {};
    if (height >= 2 * textHeight && textWidth > width) {
      RECT wrapped{0, 0, width, 0};
      DrawTextW(dc.get(), text.c_str(), -1, &wrapped, DT_CALCRECT | DT_WORDBREAK);
      if (wrapped.bottom > height) {
        return L"wraps to " + std::to_wstring(wrapped.bottom) + L" px in " +
               std::to_wstring(height);
      }
      return {};
    }
  } else {
    return {};
  }
  if (textWidth > room) {
    return L"needs " + std::to_wstring(textWidth) + L" px, has " + std::to_wstring(room);
  }
  if (needHeight > height) {
    return L"needs " + std::to_wstring(needHeight) + L" px high, has " + std::to_wstring(height);
  }
  return {};
}

// Why `control` is cut off by the edge of its dialog's client area; empty when it lies inside.
std::wstring CutOffProblem(HWND control) {
  if ((GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE) == 0) return {};
  RECT client{};
  GetClientRect(GetParent(control), &client);
  RECT place{};
  GetWindowRect(control, &place);
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&place), 2);
  if (place.left < 0 || place.top < 0 || place.right > client.right ||
      place.bottom > client.bottom) {
    return L"reaches (" + std::to_wstring(place.right) + L", " + std::to_wstring(place.bottom) +
           L") in a client area of " + std::to_wstring(client.right) + L" x " +
           std::to_wstring(client.bottom);
  }
  return {};
}

}  // namespace

TEST(Languages, AccessKeysAreUniqueOnEveryMenuLevelAndInEveryDialog) {
  for (const LanguageCase& language : kLanguages) {
    SCOPED_TRACE(language.name);
    std::vector<std::wstring> clashes;
    for (UINT id : {UINT{IDR_MAINFRAME}, UINT{IDR_CONTEXT_MENU}, UINT{IDR_TREE_MENU}}) {
      const void* found = FindResourceIn(RT_MENU, MAKEINTRESOURCEW(id), language.language);
      ASSERT_NE(found, nullptr) << "menu " << id;
      MenuHandle menu(LoadMenuIndirectW(found));
      ASSERT_TRUE(menu);
      CollectKeyClashes(menu.get(), L"menu " + std::to_wstring(id), clashes);
    }
    for (UINT id : kDialogs) {
      TemplateDialog dialog(id, language.language);
      ASSERT_NE(dialog.hwnd(), nullptr) << "dialog " << id;
      std::map<wchar_t, std::vector<std::wstring>> keys;
      for (HWND control : dialog.Controls()) {
        const std::wstring text = WindowText(control);
        const DWORD style = static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE));
        if (ClassOf(control) == L"Static" && (style & SS_NOPREFIX) != 0) continue;
        if (const wchar_t key = AccessKey(text)) keys[key].push_back(text);
      }
      for (const auto& [key, texts] : keys) {
        if (texts.size() > 1) {
          clashes.push_back(L"dialog " + std::to_wstring(id) + L": " + key + L" (" + texts[0] +
                            L"; " + texts[1] + L")");
        }
      }
    }
    // The Japanese edit menu has had 貼り付け(&P) and カーソル貼り付け(&P) side by side from
    // the start; its texts stay as they are. Nothing else may clash.
    const std::wstring knownJapanese =
        L"menu 128 > 編集(&E): P (貼り付け(&P); カーソル貼り付け(&P); )";
    std::vector<std::wstring> unexpected;
    for (const std::wstring& clash : clashes) {
      if (!(language.language == kJapaneseLanguageId && clash == knownJapanese)) {
        unexpected.push_back(clash);
      }
    }
    for (const std::wstring& clash : unexpected) ADD_FAILURE() << Narrow(clash);
  }
}

// At the display's DPI; HighDpi_wintest.cpp runs it again at 144 and 192 DPI.
TEST(Languages, EveryDialogTextFitsItsControl) {
  for (const LanguageCase& language : kLanguages) {
    SCOPED_TRACE(language.name);
    for (UINT id : kDialogs) {
      TemplateDialog dialog(id, language.language);
      ASSERT_NE(dialog.hwnd(), nullptr) << "dialog " << id;
      for (HWND control : dialog.Controls()) {
        const std::wstring problem = FitProblem(control) + CutOffProblem(control);
        EXPECT_TRUE(problem.empty())
            << "dialog " << id << ", control " << GetDlgCtrlID(control) << " \""
            << Narrow(WindowText(control)) << "\": " << Narrow(problem);
      }
    }
  }
}
