#pragma once
// Owners for Win32 handles: one owner per handle, move-only, released on every path.
//
// Every GDI object, USER object and global block the program creates goes into one of these
// owners at birth. Each kind keeps a live count, so tests can prove that running a command
// many times leaves nothing behind (Wine's GetGuiResources always answers 0).

#include <windows.h>

#include <atomic>
#include <commctrl.h>
#include <utility>

enum class HandleFamily { Gdi, User, Other };

struct HandleCounts {
  static std::atomic<long>& Of(HandleFamily family) {
    static std::atomic<long> counts[3];
    return counts[static_cast<int>(family)];
  }
  static long Gdi() { return Of(HandleFamily::Gdi).load(); }
  static long User() { return Of(HandleFamily::User).load(); }
  static long Other() { return Of(HandleFamily::Other).load(); }
};

template <class Traits>
class UniqueHandle {
 public:
  using Handle = typename Traits::Handle;

  UniqueHandle() = default;
  explicit UniqueHandle(Handle handle) : handle_(handle) { Count(+1); }
  ~UniqueHandle() { reset(); }
  UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.handle_) { other.handle_ = Handle{}; }
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    if (this != &other) {
      reset();
      handle_ = std::exchange(other.handle_, Handle{});
    }
    return *this;
  }
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;

  Handle get() const { return handle_; }
  explicit operator bool() const { return handle_ != Handle{}; }

  // Gives the handle away (to the clipboard, to another owner); it leaves the live count.
  Handle release() {
    Count(-1);
    return std::exchange(handle_, Handle{});
  }
  void reset(Handle handle = Handle{}) {
    if (handle_ != Handle{}) {
      Traits::Close(handle_);
      Count(-1);
    }
    handle_ = handle;
    Count(+1);
  }

 private:
  void Count(long delta) const {
    if (handle_ != Handle{}) HandleCounts::Of(Traits::kFamily) += delta;
  }
  Handle handle_{};
};

template <class H, HandleFamily F>
struct GdiObjectTraits {
  using Handle = H;
  static constexpr HandleFamily kFamily = F;
  static void Close(H h) { DeleteObject(h); }
};

struct MemoryDcTraits {
  using Handle = HDC;
  static constexpr HandleFamily kFamily = HandleFamily::Gdi;
  static void Close(HDC h) { DeleteDC(h); }
};
struct IconTraits {
  using Handle = HICON;
  static constexpr HandleFamily kFamily = HandleFamily::User;
  static void Close(HICON h) { DestroyIcon(h); }
};
struct MenuTraits {
  using Handle = HMENU;
  static constexpr HandleFamily kFamily = HandleFamily::User;
  static void Close(HMENU h) { DestroyMenu(h); }
};
struct ImageListTraits {
  using Handle = HIMAGELIST;
  static constexpr HandleFamily kFamily = HandleFamily::User;
  static void Close(HIMAGELIST h) { ImageList_Destroy(h); }
};
struct GlobalTraits {
  using Handle = HGLOBAL;
  static constexpr HandleFamily kFamily = HandleFamily::Other;
  static void Close(HGLOBAL h) { GlobalFree(h); }
};
struct RegistryKeyTraits {
  using Handle = HKEY;
  static constexpr HandleFamily kFamily = HandleFamily::Other;
  static void Close(HKEY h) { RegCloseKey(h); }
};
struct FileTraits {
  using Handle = HANDLE;
  static constexpr HandleFamily kFamily = HandleFamily::Other;
  static void Close(HANDLE h) {
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
};

using GdiBitmap = UniqueHandle<GdiObjectTraits<HBITMAP, HandleFamily::Gdi>>;
using GdiPalette = UniqueHandle<GdiObjectTraits<HPALETTE, HandleFamily::Gdi>>;
using GdiBrush = UniqueHandle<GdiObjectTraits<HBRUSH, HandleFamily::Gdi>>;
using GdiPen = UniqueHandle<GdiObjectTraits<HPEN, HandleFamily::Gdi>>;
using GdiFont = UniqueHandle<GdiObjectTraits<HFONT, HandleFamily::Gdi>>;
using GdiRegion = UniqueHandle<GdiObjectTraits<HRGN, HandleFamily::Gdi>>;
using MemoryDc = UniqueHandle<MemoryDcTraits>;
using IconHandle = UniqueHandle<IconTraits>;
using MenuHandle = UniqueHandle<MenuTraits>;
using ImageListHandle = UniqueHandle<ImageListTraits>;
using GlobalMemory = UniqueHandle<GlobalTraits>;
using RegistryKey = UniqueHandle<RegistryKeyTraits>;
// A process or thread of CreateProcess.
using KernelHandle = UniqueHandle<FileTraits>;

// CreateFile answers INVALID_HANDLE_VALUE, not null, on failure.
class FileHandle {
 public:
  explicit FileHandle(HANDLE h) : handle_(h == INVALID_HANDLE_VALUE ? nullptr : h) {}
  ~FileHandle() {
    if (handle_ != nullptr) CloseHandle(handle_);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  HANDLE get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }
  // Takes `h` in place of the handle held, which is closed.
  void reset(HANDLE h) {
    Close();
    handle_ = h == INVALID_HANDLE_VALUE ? nullptr : h;
  }
  // Closes now and tells whether the system accepted the close (buffered writes may fail here).
  bool Close() {
    const bool ok = handle_ == nullptr || CloseHandle(handle_) != FALSE;
    handle_ = nullptr;
    return ok;
  }

 private:
  HANDLE handle_;
};

// A read-only view of a mapped file (MapViewOfFile / UnmapViewOfFile).
class MappedView {
 public:
  explicit MappedView(const void* view) : view_(view) {}
  ~MappedView() {
    if (view_ != nullptr) UnmapViewOfFile(view_);
  }
  MappedView(const MappedView&) = delete;
  MappedView& operator=(const MappedView&) = delete;
  const uint8_t* data() const { return static_cast<const uint8_t*>(view_); }
  explicit operator bool() const { return view_ != nullptr; }

 private:
  const void* view_;
};
