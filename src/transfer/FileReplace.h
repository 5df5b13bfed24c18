#pragma once
// Writing a file so that it is never seen half-written: the bytes go to a temporary file in the
// target's own folder (so that the final rename never crosses volumes), which replaces the
// target in one rename once it is complete. A failure at any point removes the temporary file
// and leaves an earlier file of the target's name as it was.

#include <windows.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "ui/Handles.h"

class PendingFile {
 public:
  PendingFile() = default;
  ~PendingFile();
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  // Writes `bytes` to a new temporary file beside `path` and flushes it. False, with nothing
  // left on disk and Error() set, when the folder cannot take the file.
  bool Prepare(const std::wstring& path, std::span<const uint8_t> bytes);

  // The same in parts, for bytes that are never held in one piece: Begin creates the temporary
  // file, each Append adds to it, and Finish flushes and closes it, ready for Commit. Each is
  // false, with nothing left on disk and Error() set, when the file cannot take the bytes.
  bool Begin(const std::wstring& path);
  bool Append(std::span<const uint8_t> bytes);
  bool Finish();
  // Renames the temporary file over the target. False, with the temporary file removed and
  // Error() set, when the rename fails (target read-only, a folder, in use).
  bool Commit();
  // Removes the temporary file of a begun or prepared, uncommitted write.
  void Discard();

  // The system error of the last failure, 0 when none.
  DWORD Error() const { return error_; }

 private:
  // Fails with the system's last error: the temporary file goes.
  bool Fail(DWORD error);

  std::wstring target_;
  std::wstring temporary_;
  // Open between Begin and Finish.
  FileHandle file_{nullptr};
  DWORD error_ = 0;
};

enum class ExistingFile { kRead, kMissing, kFailed };

// The whole file at `path`, when it is there and at most `maxBytes` long: kMissing when there is
// no such file (nor folder for it), kFailed with `error` set when it cannot be read or is larger.
ExistingFile ReadExistingFile(const std::wstring& path, size_t maxBytes,
                              std::vector<uint8_t>& bytes, DWORD& error);

// Prepare and Commit in one. False with `error` set on failure.
bool WriteFileReplacing(const std::wstring& path, std::span<const uint8_t> bytes, DWORD& error);
