/*
 * Settles where the output of a run goes and writes UTF-8 text there. The constructor chooses both
 * handles once, and Write then decides from the handle itself how the text is encoded. Text that
 * cannot be delivered is dropped without an error.
 */
#include "cli/Console.h"

#include <algorithm>
#include <string>

#include "text/MarkupText.h"

namespace {

bool Usable(HANDLE handle) {
  return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
         GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

}  // namespace

ConsoleOutput::ConsoleOutput() {
  out_ = GetStdHandle(STD_OUTPUT_HANDLE);
  err_ = GetStdHandle(STD_ERROR_HANDLE);
  if (Usable(out_) && Usable(err_)) return;
  HANDLE console = nullptr;
  if (AttachConsole(ATTACH_PARENT_PROCESS)) {
    FileHandle& owner = console_.emplace(CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                                     FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                                     OPEN_EXISTING, 0, nullptr));
    console = owner.get();
  }
  // Each stream is replaced on its own, so redirected output stays in its file while errors go to
  // the console. If attaching failed, the handle becomes null and Write ignores it.
  if (!Usable(out_)) out_ = console;
  if (!Usable(err_)) err_ = console;
}

void ConsoleOutput::Write(HANDLE handle, std::string_view text) {
  if (handle == nullptr || text.empty()) return;
  DWORD mode = 0;
  // Succeeds only for a console, which is how files and pipes are told apart.
  if (GetConsoleMode(handle, &mode)) {
    const std::u16string wide = Utf16FromUtf8(text);
    // The console wants CR LF; a pipe or file keeps the plain line feeds a script expects.
    std::wstring lines;
    lines.reserve(wide.size());
    for (char16_t c : wide) {
      if (c == u'\n') lines += L'\r';
      lines += static_cast<wchar_t>(c);
    }
    size_t at = 0;
    while (at < lines.size()) {
      const DWORD chunk = static_cast<DWORD>(std::min<size_t>(lines.size() - at, 8192));
      DWORD written = 0;
      // Stopping at zero progress keeps the loop from running forever.
      if (!WriteConsoleW(handle, lines.data() + at, chunk, &written, nullptr) || written == 0)
        return;
      at += written;
    }
    return;
  }
  size_t at = 0;
  while (at < text.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(text.size() - at, 1 << 20));
    DWORD written = 0;
    if (!WriteFile(handle, text.data() + at, chunk, &written, nullptr) || written == 0) return;
    at += written;
  }
}
