#pragma once
// The about box: the program's version, and the maker's web page and mail address, each
// opened by a button.

#include <windows.h>

#include <functional>
#include <string>

#include "ui/Dialog.h"

class CAboutDlg : public Dialog {
 public:
  // Opens a web address or a mailto: address on behalf of `owner`.
  using LinkOpener = std::function<void(HWND owner, const std::wstring& target)>;

  // The default opener hands the address to the shell.
  explicit CAboutDlg(LinkOpener opener = ShellOpen);

  static void ShellOpen(HWND owner, const std::wstring& target);

 protected:
  BOOL OnInitDialog() override;
  bool OnCommand(WORD id, WORD code, HWND control) override;

 private:
  void OnWebPage();
  void OnSendMail();
  void AppendVersionNumber();

  LinkOpener opener_;
};
