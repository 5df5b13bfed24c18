#include "cursor/IconSources.h"

#include <shellapi.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>

#include "ui/WideText.h"
#include "cursor/IconFileCheck.h"
#include "cursor/IconFileKind.h"
#include "ui/DeviceContext.h"
#include "ui/Window.h"

namespace {

constexpr int kSide = kIconFrameSide;

// Reads a 32 x 32 bitmap of 24 or more bits per pixel in one call. Such bitmaps hold 8 bits a
// channel, so the values are exactly those GetPixel would give.
bool ReadWideBitmap(HDC refDC, HBITMAP bitmap, IconRendering& out) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = kSide;
  info.bmiHeader.biHeight = -kSide;  // top row first, as IconRendering is indexed
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  std::array<uint32_t, kIconFramePixels> bits{};
  if (GetDIBits(refDC, bitmap, 0, kSide, bits.data(), &info, DIB_RGB_COLORS) != kSide) {
    return false;
  }
  for (size_t i = 0; i < kIconFramePixels; ++i) {
    const uint32_t bgra = bits[i];  // blue in the low byte
    out[i] = RGB((bgra >> 16) & 0xFF, (bgra >> 8) & 0xFF, bgra & 0xFF);
  }
  return true;
}

// Fewer bits a pixel: GDI widens channels on its own terms, so ask it pixel by pixel.
void ReadNarrowBitmap(HDC memoryDC, IconRendering& out) {
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) out[size_t(y * kSide + x)] = GetPixel(memoryDC, x, y);
  }
}

bool RenderOver(HICON icon, UINT step, HDC refDC, DWORD fill, IconRendering& out) {
  GdiBitmap bitmap(CreateCompatibleBitmap(refDC, kSide, kSide));
  MemoryDc memoryDC(CreateCompatibleDC(refDC));
  if (!bitmap || !memoryDC) return false;
  BITMAP shape{};
  if (GetObjectW(bitmap.get(), sizeof(shape), &shape) == 0) return false;
  const bool wide = shape.bmBitsPixel >= 24;
  {
    SelectGuard select(memoryDC.get(), bitmap.get());
    if (!select.ok()) return false;
    PatBlt(memoryDC.get(), 0, 0, kSide, kSide, fill);
    if (!DrawIconEx(memoryDC.get(), 0, 0, icon, kSide, kSide, step, nullptr, DI_NORMAL)) {
      return false;
    }
    if (!wide) {
      ReadNarrowBitmap(memoryDC.get(), out);
      return true;
    }
  }
  // GetDIBits wants the bitmap out of every device context.
  return ReadWideBitmap(refDC, bitmap.get(), out);
}

// Whether the file may go to the system's loaders, which trust what icon, animated-cursor and
// module files say about themselves (see IconFileCheck.h). The file is mapped rather than read,
// as programs and libraries may be large and only their headers and resources are looked at.
bool SafeToHandToTheSystem(const std::wstring& path) {
  FileHandle file(CreateFileW(path.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  LARGE_INTEGER size{};
  if (!file || !GetFileSizeEx(file.get(), &size) || size.QuadPart < 0) return false;
  if (size.QuadPart == 0) return IconFileBytesAreSound({});  // an empty file cannot be mapped
  if (static_cast<uint64_t>(size.QuadPart) > SIZE_MAX) return false;
  FileHandle mapping(CreateFileMappingW(file.get(), nullptr, PAGE_READONLY, 0, 0, nullptr));
  if (!mapping) return false;
  MappedView view(MapViewOfFile(mapping.get(), FILE_MAP_READ, 0, 0, 0));
  return view && IconFileBytesAreSound({view.data(), static_cast<size_t>(size.QuadPart)});
}

// One image of the file as the system opens it; null when there is none at `index`.
IconHandle OpenSourceImage(const std::wstring& path, int index, IconFileKind kind) {
  if (kind != IconFileKind::IconsByIndex) {
    if (index != 0) return IconHandle{};
    return IconHandle(static_cast<HICON>(
        LoadImageW(nullptr, path.c_str(), IMAGE_CURSOR, 0, 0, LR_LOADFROMFILE)));
  }
  // owned-by: the IconHandle below once it is known to be a handle.
  HICON icon = ExtractIconW(Window::Instance(), path.c_str(), static_cast<UINT>(index));
  // 1 is the extraction's answer for a file that is no icon file, executable or library: not
  // a handle, and nothing to destroy.
  if (reinterpret_cast<UINT_PTR>(icon) <= 1) return IconHandle{};
  return IconHandle(icon);
}

}  // namespace

bool RenderIconStep(HICON icon, UINT step, HDC refDC, IconRendering& onWhite,
                    IconRendering& onBlack) {
  if (icon == nullptr || refDC == nullptr) return false;
  return RenderOver(icon, step, refDC, WHITENESS, onWhite) &&
         RenderOver(icon, step, refDC, BLACKNESS, onBlack);
}

bool WriteIconFrameFile(HICON icon, UINT step, const std::wstring& path, HDC refDC) {
  IconRendering onWhite{};
  IconRendering onBlack{};
  if (!RenderIconStep(icon, step, refDC, onWhite, onBlack)) return false;
  const IconFrameFile bytes = BuildIconFrameFile(onWhite, onBlack);

  FileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  DWORD written = 0;
  const bool wrote = WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()),
                               &written, nullptr) != FALSE &&
                     written == bytes.size();
  if (!file.Close() || !wrote) {
    DeleteFileW(path.c_str());
    return false;
  }
  return true;
}

IconHandle CreateStaticIconFromFrame(HICON icon, UINT step, HDC refDC) {
  IconRendering onWhite{};
  IconRendering onBlack{};
  if (!RenderIconStep(icon, step, refDC, onWhite, onBlack)) return IconHandle{};
  // Made from the icon image in memory rather than through a file: a fixed file name in the
  // temporary folder could be replaced by another process between writing and reading it.
  IconFrameImage image = BuildIconFrameImage(onWhite, onBlack);
  constexpr DWORD kIconFormatVersion = 0x00030000;
  return IconHandle(CreateIconFromResourceEx(image.data(), static_cast<DWORD>(image.size()), TRUE,
                                             kIconFormatVersion, kSide, kSide, LR_DEFAULTCOLOR));
}

int IconCount(const std::wstring& path) {
  if (!SafeToHandToTheSystem(path)) return 0;
  const IconFileKind kind = IconFileKindOf(ToU16(path));
  if (kind != IconFileKind::IconsByIndex) return OpenSourceImage(path, 0, kind) ? 1 : 0;
  const UINT_PTR count =
      reinterpret_cast<UINT_PTR>(ExtractIconW(Window::Instance(), path.c_str(), UINT_MAX));  // owned-by: none, a count
  return count > INT_MAX ? 0 : static_cast<int>(count);
}

void CollectIconImages(const std::wstring& path, int count, HDC refDC, const IconSink& add) {
  if (count <= 0 || !add || !SafeToHandToTheSystem(path)) return;
  const IconFileKind kind = IconFileKindOf(ToU16(path));
  // A cursor file holds one image whatever count the caller brings.
  const int images = kind == IconFileKind::IconsByIndex ? count : 1;
  const UINT steps = kind == IconFileKind::AnimatedCursor ? kMaxStepsPerIcon : 1;
  for (int index = 0; index < images; ++index) {
    const IconHandle source = OpenSourceImage(path, index, kind);
    if (!source) continue;
    for (UINT step = 0; step < steps; ++step) {
      IconHandle still = CreateStaticIconFromFrame(source.get(), step, refDC);
      if (!still) break;
      add(std::move(still));
    }
  }
}
