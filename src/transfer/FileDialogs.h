#pragma once
// The system's file dialogs as the program uses them.

#include <windows.h>

#include <optional>
#include <string>

#include "text/PathText.h"

struct SavePictureChoice {
  std::wstring path;     // the full path as confirmed, no extension added
  PictureFileType type;  // the type of the filter chosen in the dialog
};

// The save dialog for pictures, opening in `folder` with the filter of `type` chosen (PNG
// first, then BMP); the full path and the chosen type of a confirmed choice.
std::optional<SavePictureChoice> AskSavePicturePath(HWND owner, const std::wstring& folder,
                                                    PictureFileType type);

// The open dialog for picture files (PNG and BMP); the full path of a confirmed choice.
std::optional<std::wstring> AskOpenPicturePath(HWND owner);

// Turns a filter in the "text|pattern|...||" form into the system's NUL-separated form.
std::wstring SystemFilter(const std::wstring& filter);
