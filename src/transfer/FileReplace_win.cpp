/*
 * A write passes through three stages, creating and filling a temporary file, flushing and closing
 * it, then renaming it over the target, and `temporary_` carries the state between them. It is
 * non-empty exactly while there is a file on disk to remove, so `Discard` can run at any stage,
 * and the destructor relies on that. The order is `Begin`, any number of `Append` calls, `Finish`,
 * `Commit`. Reading a file back is separate and shares no state with writing.
 */
#include "transfer/FileReplace.h"

#include <atomic>
#include <new>

#include "ui/Handles.h"

namespace {

// A name no other writer of this process or of another one uses at the same time.
std::wstring TemporaryNameBeside(const std::wstring& fullPath) {
  static std::atomic<unsigned> counter{0};
  wchar_t suffix[48];
  // Process id and counter in hexadecimal: process 0x1a2c on its first call turns "C:\a.png" into
  // "C:\a.png.1a2c-0.tmp".
  swprintf(suffix, 48, L".%lx-%x.tmp", static_cast<unsigned long>(GetCurrentProcessId()),
           counter.fetch_add(1));
  return fullPath + suffix;
}

}  // namespace

PendingFile::~PendingFile() {
  Discard();
}

void PendingFile::Discard() {
  // The handle is closed first because the file was opened without delete sharing, so deleting it
  // while open would fail.
  file_.Close();
  if (!temporary_.empty()) DeleteFileW(temporary_.c_str());
  temporary_.clear();
}

bool PendingFile::Fail(DWORD error) {
  // `error` was read before this call, so the clean-up in `Discard` cannot overwrite it. A short
  // write may leave no system error, hence the fallback code.
  error_ = error != 0 ? error : ERROR_WRITE_FAULT;
  Discard();
  return false;
}

bool PendingFile::Prepare(const std::wstring& path, std::span<const uint8_t> bytes) {
  return Begin(path) && Append(bytes) && Finish();
}

bool PendingFile::Begin(const std::wstring& path) {
  Discard();
  error_ = 0;
  // The full path, so that the temporary file lands in the target's folder whatever the
  // current folder is when the rename runs.
  const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  // `needed` counts the terminating NUL but `length` does not: "C:\a.png" gives 9, then 8. A
  // `length` of `needed` or more means the path grew between the two calls.
  if (needed == 0) {
    error_ = GetLastError();
    return false;
  }
  std::wstring full(needed, L'\0');
  const DWORD length = GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
  if (length == 0 || length >= needed) {
    error_ = length == 0 ? GetLastError() : ERROR_BUFFER_OVERFLOW;
    return false;
  }
  full.resize(length);

  const std::wstring temporary = TemporaryNameBeside(full);
  // CREATE_NEW fails if the name is already taken, and `temporary_` is still empty then, so
  // another writer's file is never deleted.
  file_.reset(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file_) {
    error_ = GetLastError();
    return false;
  }
  // From here on the file exists and is removed on every failure.
  temporary_ = temporary;
  target_ = full;
  return true;
}

bool PendingFile::Append(std::span<const uint8_t> bytes) {
  if (!file_) return Fail(ERROR_INVALID_FUNCTION);
  // WriteFile takes a 32-bit count, which limits one call, not the whole file.
  if (bytes.size() > MAXDWORD) return Fail(ERROR_FILE_TOO_LARGE);
  DWORD written = 0;
  if (WriteFile(file_.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ==
          FALSE ||
      written != bytes.size()) {
    return Fail(GetLastError());
  }
  return true;
}

bool PendingFile::Finish() {
  if (!file_) return Fail(ERROR_INVALID_FUNCTION);
  if (FlushFileBuffers(file_.get()) == FALSE) return Fail(GetLastError());
  if (!file_.Close()) return Fail(GetLastError());
  return true;
}

bool PendingFile::Commit() {
  if (temporary_.empty()) {
    // An error left by an earlier failed step is kept, since it tells more than this one.
    if (error_ == 0) error_ = ERROR_INVALID_FUNCTION;
    return false;
  }
  // A read-only file is one the user protected: the system refuses to replace it, but not every
  // platform's rename checks, so the check is made here as well.
  const DWORD attributes = GetFileAttributesW(target_.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    error_ = ERROR_ACCESS_DENIED;
    Discard();
    return false;
  }
  // Needs `Finish` first: the handle shares nothing, so renaming a file still open would fail.
  if (!MoveFileExW(temporary_.c_str(), target_.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    error_ = GetLastError();
    Discard();
    return false;
  }
  // The name now belongs to no file of ours, so the destructor has nothing to delete.
  temporary_.clear();
  return true;
}

bool WriteFileReplacing(const std::wstring& path, std::span<const uint8_t> bytes, DWORD& error) {
  PendingFile file;
  const bool done = file.Prepare(path, bytes) && file.Commit();
  error = file.Error();
  return done;
}

ExistingFile ReadExistingFile(const std::wstring& path, size_t maxBytes,
                              std::vector<uint8_t>& bytes, DWORD& error) {
  bytes.clear();
  error = 0;
  // Others may read, rename or delete the file meanwhile, but one open for writing is refused, so
  // its bytes cannot change halfway.
  FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) {
    error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? ExistingFile::kMissing
                                                                         : ExistingFile::kFailed;
  }
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.get(), &size)) {
    error = GetLastError();
    return ExistingFile::kFailed;
  }
  // The sign is tested before the cast, which would turn a negative size into a huge one.
  if (size.QuadPart < 0 || uint64_t(size.QuadPart) > maxBytes || size.QuadPart > MAXDWORD) {
    error = ERROR_FILE_TOO_LARGE;
    return ExistingFile::kFailed;
  }
  try {
    bytes.resize(static_cast<size_t>(size.QuadPart));
  } catch (const std::bad_alloc&) {
    error = ERROR_NOT_ENOUGH_MEMORY;
    return ExistingFile::kFailed;
  }
  DWORD read = 0;
  // An empty file skips the read and counts as kRead with no bytes.
  if (!bytes.empty() &&
      (!ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
       read != bytes.size())) {
    error = GetLastError() != 0 ? GetLastError() : ERROR_READ_FAULT;
    bytes.clear();
    return ExistingFile::kFailed;
  }
  return ExistingFile::kRead;
}
