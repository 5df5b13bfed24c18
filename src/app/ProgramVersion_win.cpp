/*
 * Finds the path of the running executable, loads its version resource and copies out the two
 * file-version words. The output arguments are written only after every step has succeeded, so a
 * failure leaves the caller's values alone.
 */
#include "app/ProgramVersion.h"

#include <string>
#include <vector>

namespace {

// The executable's path; grows the buffer for paths longer than MAX_PATH.
std::wstring ProgramPath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    // A cut-off path fills the whole buffer, so only a shorter length proves it complete. A result
    // of 260 in the first buffer leads to another try with 520.
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    if (path.size() >= 32768) return {};
    path.resize(path.size() * 2);
  }
}

}  // namespace

bool ReadProgramFileVersion(DWORD& fileVersionMs, DWORD& fileVersionLs) {
  const std::wstring path = ProgramPath();
  if (path.empty()) return false;
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
  if (size == 0) return false;
  std::vector<BYTE> info(size);
  if (!GetFileVersionInfoW(path.c_str(), 0, size, info.data())) return false;
  void* fixed = nullptr;
  UINT fixedSize = 0;
  // The backslash asks for the root block, the fixed file info. The pointer returned leads into
  // info, which must therefore outlive the reads below.
  if (!VerQueryValueW(info.data(), L"\\", &fixed, &fixedSize) || fixed == nullptr ||
      fixedSize < sizeof(VS_FIXEDFILEINFO)) {
    return false;
  }
  const auto* version = static_cast<const VS_FIXEDFILEINFO*>(fixed);
  fileVersionMs = version->dwFileVersionMS;
  fileVersionLs = version->dwFileVersionLS;
  return true;
}
