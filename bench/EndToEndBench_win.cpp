// What the user waits for, end to end: the program's own frame, view, document and clipboard
// code driven as the menus drive them, GDI, the clipboard and first-touch page faults included,
// each step beside the floor the platform itself needs for the same pixels, measured in the
// same run. Prints one table: median time, floor, ratio and the goal.
//
//   zephic_e2e_bench [--quick] [--no-big]
//
// The screen should be 3840 x 2160 (bench/run_wine.sh starts such a display): the desktop
// capture is then a 4K picture. --quick runs each step fewer times; --no-big leaves out the
// 16384 x 16384 copy and paste (about 3 GB of memory).
#include <windows.h>

#include <commctrl.h>
#include <wincodec.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "BenchPictures.h"
#include "app/Globals.h"
#include "app/MainFrame.h"
#include "app/Settings.h"
#include "capture/ControlKind.h"
#include "document/PictureDocument.h"
#include "image/IndexedConvert.h"
#include "image/DibGdi.h"
#include "image/PackedDib.h"
#include "image/PngEncode.h"
#include "resource.h"
#include "transfer/Clipboard.h"
#include "ui/DeviceContext.h"
#include "ui/ResourceLanguage.h"

namespace {

int g_runs = 5;

double NowMs() {
  static const double perMs = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return double(f.QuadPart) / 1000.0;
  }();
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return double(t.QuadPart) / perMs;
}

void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// Median of `runs` timed calls of `timed`, each after an untimed `prepare`; the first call's
// time is kept apart, as the user sees it once after a new picture.
struct Timing {
  double median = 0;
  double first = 0;
};

Timing Measure(int runs, const std::function<void()>& prepare, const std::function<void()>& timed) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    if (prepare) prepare();
    Pump();
    const double start = NowMs();
    timed();
    GdiFlush();
    times.push_back(NowMs() - start);
  }
  Timing t;
  t.first = times.front();
  std::sort(times.begin(), times.end());
  t.median = times[times.size() / 2];
  return t;
}

struct Row {
  std::string name;
  Timing time;
  double floor;
  double goalFactor;    // time <= goalFactor x floor + goalExtraMs; 0: no goal
  double goalExtraMs;
};

std::vector<Row> g_rows;

void Report(const std::string& name, Timing time, double floor, double goalFactor,
            double goalExtraMs = 0) {
  g_rows.push_back({name, time, floor, goalFactor, goalExtraMs});
  std::printf("  %-38s %9.1f ms (floor %7.1f ms)\n", name.c_str(), time.median, floor);
  std::fflush(stdout);
}

void PrintTable() {
  std::printf("\n%-38s %9s %9s %9s %7s  %-22s %s\n", "step", "first ms", "median ms", "floor ms",
              "ratio", "goal", "met");
  for (const Row& r : g_rows) {
    const double ratio = r.floor > 0 ? r.time.median / r.floor : 0;
    std::string goal = "-";
    std::string met = "";
    if (r.goalFactor > 0) {
      char text[64];
      const int digits = r.goalFactor == double(int(r.goalFactor)) ? 0 : 1;
      if (r.goalExtraMs > 0) {
        std::snprintf(text, sizeof(text), "<= %.*fx + %.0f ms", digits, r.goalFactor,
                      r.goalExtraMs);
      } else {
        std::snprintf(text, sizeof(text), "<= %.*fx", digits, r.goalFactor);
      }
      goal = text;
      const double limit = r.goalFactor * r.floor + r.goalExtraMs;
      if (r.time.median <= limit) {
        met = "yes";
      } else {
        std::snprintf(text, sizeof(text), "no, %.1fx the limit", r.time.median / limit);
        met = text;
      }
    }
    std::printf("%-38s %9.1f %9.1f %9.1f %7.2f  %-22s %s\n", r.name.c_str(), r.time.first,
                r.time.median, r.floor, ratio, goal.c_str(), met.c_str());
  }
}

// ---- what the floors are made of -------------------------------------------------------------

// A DIB section of the given size and depth, rows written once so its pages are in place.
GdiBitmap WarmSection(HDC dc, int width, int height, int bits, void** rows = nullptr) {
  BITMAPINFOHEADER header{sizeof(header), width, height, 1, static_cast<WORD>(bits), BI_RGB};
  void* bits_ = nullptr;
  GdiBitmap section(CreateDIBSection(dc, reinterpret_cast<const BITMAPINFO*>(&header),
                                     DIB_RGB_COLORS, &bits_, nullptr, 0));
  if (section && bits_ != nullptr) {
    std::memset(bits_, 0x5A, size_t(DibRowBytes(width, bits)) * size_t(height));
  }
  if (rows != nullptr) *rows = bits_;
  return section;
}

// BitBlt of a screen area into a DIB section already in memory.
double GrabFloor(const RECT& area) {
  WindowDc screen(nullptr);
  MemoryDc memDC(CreateCompatibleDC(screen.get()));
  GdiBitmap section = WarmSection(screen.get(), area.right - area.left, area.bottom - area.top, 32);
  SelectGuard select(memDC.get(), section.get());
  return Measure(g_runs, nullptr, [&] {
           BitBlt(memDC.get(), 0, 0, area.right - area.left, area.bottom - area.top, screen.get(),
                  area.left, area.top, SRCCOPY);
         })
      .median;
}

// GetDIBits of the whole bitmap into a buffer already in memory and SetDIBitsToDevice of it
// into the view: reading the picture once and showing it once.
double ReadAndShowFloor(HBITMAP bitmap, HWND view) {
  WindowDc screen(nullptr);
  PackedDib block;
  if (!DibFromBitmap(screen.get(), bitmap, nullptr, block)) return 0;
  DibLayout layout;
  if (!DibLayoutOf(block, layout)) return 0;
  std::vector<uint8_t> info(block.data(), block.data() + layout.pixelOffset);
  uint8_t* rows = block.data() + layout.pixelOffset;
  return Measure(g_runs, nullptr, [&] {
           WindowDc dc(nullptr);
           GetDIBits(dc.get(), bitmap, 0, layout.height, rows,
                     reinterpret_cast<BITMAPINFO*>(info.data()), DIB_RGB_COLORS);
           WindowDc viewDc(view);
           SetDIBitsToDevice(viewDc.get(), 0, 0, DWORD(layout.width), layout.height, 0, 0, 0,
                             layout.height, rows, reinterpret_cast<BITMAPINFO*>(info.data()),
                             DIB_RGB_COLORS);
         })
      .median;
}

// StretchBlt of the part of the picture a view of the given client size shows at `zoom`.
double StretchFloor(HBITMAP bitmap, HWND view, double zoom) {
  RECT client;
  GetClientRect(view, &client);
  BITMAP bm{};
  GetObjectW(bitmap, sizeof(bm), &bm);
  const int sw = std::min(int(bm.bmWidth), int(client.right / zoom + 0.5));
  const int sh = std::min(int(bm.bmHeight), int(client.bottom / zoom + 0.5));
  const int dw = int(sw * zoom), dh = int(sh * zoom);
  WindowDc screen(nullptr);
  MemoryDc memDC(CreateCompatibleDC(screen.get()));
  SelectGuard select(memDC.get(), bitmap);
  return Measure(g_runs, nullptr, [&] {
           WindowDc dc(view);
           StretchBlt(dc.get(), 0, 0, dw, dh, memDC.get(), 0, 0, sw, sh, SRCCOPY);
         })
      .median;
}

// GlobalAlloc of a block of `bytes` and a memcpy of them into it: what any transfer of the
// block through the clipboard needs.
double GlobalCopyFloor(size_t bytes) {
  std::vector<uint8_t> source(bytes, 0x33);
  return Measure(g_runs, nullptr, [&] {
           HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);  // owned-by: freed right below
           if (block == nullptr) return;
           void* data = GlobalLock(block);
           if (data != nullptr) std::memcpy(data, source.data(), bytes);
           GlobalUnlock(block);
           GlobalFree(block);
         })
      .median;
}

bool WriteBytes(const std::wstring& path, const uint8_t* data, size_t size) {
  FileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD written = 0;
  return file && WriteFile(file.get(), data, DWORD(size), &written, nullptr) && written == size;
}

std::vector<uint8_t> ReadBytes(const std::wstring& path) {
  FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  LARGE_INTEGER size{};
  if (!file || !GetFileSizeEx(file.get(), &size)) return {};
  std::vector<uint8_t> bytes(size_t(size.QuadPart));
  DWORD read = 0;
  ReadFile(file.get(), bytes.data(), DWORD(bytes.size()), &read, nullptr);
  return bytes;
}

// WriteFile / ReadFile of a file's bytes, as the file is.
double WriteFloor(const std::wstring& model, const std::wstring& scratch) {
  const std::vector<uint8_t> bytes = ReadBytes(model);
  return Measure(g_runs, nullptr, [&] { WriteBytes(scratch, bytes.data(), bytes.size()); }).median;
}

double ReadFloor(const std::wstring& path) {
  return Measure(g_runs, nullptr, [&] { ReadBytes(path); }).median;
}

// ---- the program ---------------------------------------------------------------------------

class DefaultProfile : public ProfileStore {
 public:
  int32_t GetInt(const char*, const char*, int32_t defaultValue) override { return defaultValue; }
  bool SetInt(const char*, const char*, int32_t) override { return true; }
};

// A window of 1,000 controls of the common kinds in a grid, each with a text.
class ThousandControls {
 public:
  static constexpr int kColumns = 40;
  static constexpr int kRows = 25;

  ThousandControls() {
    WNDCLASSEXW wc{sizeof(wc)};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = L"ZephicBenchControls";
    RegisterClassExW(&wc);
    hwnd_ = CreateWindowExW(0, wc.lpszClassName, L"1000 controls",
                            WS_POPUP | WS_BORDER | WS_CLIPCHILDREN, 0, 0, kColumns * 48 + 8,
                            kRows * 28 + 8, nullptr, nullptr, wc.hInstance, nullptr);
    const wchar_t* classes[] = {L"Button", L"Static", L"Edit", L"Button"};
    const DWORD styles[] = {BS_PUSHBUTTON, SS_LEFT, WS_BORDER, BS_AUTOCHECKBOX};
    for (int i = 0; i < kColumns * kRows; ++i) {
      const wchar_t text[] = {wchar_t(L'A' + i % 26), wchar_t(L'0' + i % 10), 0};
      CreateWindowExW(0, classes[i % 4], text, WS_CHILD | WS_VISIBLE | styles[i % 4],
                      4 + (i % kColumns) * 48, 4 + (i / kColumns) * 28, 44, 24, hwnd_, nullptr,
                      wc.hInstance, nullptr);
    }
    ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
    UpdateWindow(hwnd_);
    Pump();
  }
  ~ThousandControls() {
    if (hwnd_ != nullptr) DestroyWindow(hwnd_);
  }
  ThousandControls(const ThousandControls&) = delete;
  ThousandControls& operator=(const ThousandControls&) = delete;
  HWND hwnd() const { return hwnd_; }

 private:
  HWND hwnd_ = nullptr;
};

std::wstring TempPath(const wchar_t* name) {
  wchar_t dir[MAX_PATH];
  GetTempPathW(MAX_PATH, dir);
  return std::wstring(dir) + name;
}

void Repaint(HWND window) {
  RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

struct Command {
  const char* name;
  UINT id;
  int bits;  // 0 for a transform
  std::span<const uint8_t> palette;
  PictureTransform transform;
};

void RunCommands(CMainFrame& frame, const PackedDib& picture) {
  HWND view = frame.View().hwnd();
  const double floor = ReadAndShowFloor(frame.View().GetPictureBitmap(), view);
  const PictureTransform none = PictureTransform::kMirror;
  const Command commands[] = {
      {"to 1 bit", ID_COLOR_1BIT, 1, MonochromePalette(), none},
      {"to 4 bits (standard)", ID_COLOR_4BITS_FIXED, 4, Standard16Palette(), none},
      {"to 4 bits (popular)", ID_COLOR_4BITS, 4, {}, none},
      {"to 8 bits (popular)", ID_COLOR_8BITS, 8, {}, none},
      {"to 16 bits", ID_COLOR_16BITS, 16, {}, none},
      {"to 24 bits", ID_COLOR_24BITS, 24, {}, none},
      {"greyscale", ID_GREYSCALE, 0, {}, PictureTransform::kGreyscale},
      {"negative", ID_NEGATIVE, 0, {}, PictureTransform::kNegative},
      {"flip", ID_FLIP, 0, {}, PictureTransform::kFlip},
      {"mirror", ID_MIRROR, 0, {}, PictureTransform::kMirror},
      {"rotate clockwise", ID_ROTATE_CW, 0, {}, PictureTransform::kRotateClockwise},
      {"rotate counter-clockwise", ID_ROTATE_CCW, 0, {}, PictureTransform::kRotateCounterClockwise},
      {"rotate 180", ID_ROTATE_180, 0, {}, PictureTransform::kRotate180},
  };
  // The document's share of each command, without the frame, the progress bar and the repaint.
  PictureDocument document;
  {
    WindowDc screen(nullptr);
    document.Adopt(DibCreateSection(screen.get(), picture), PictureOrigin::kFile);
  }
  for (const Command& c : commands) {
    // Each run starts from the picture as captured, as a user trying commands one after another
    // with Undo in between.
    const Timing t = Measure(
        g_runs,
        [&] {
          SendMessageW(frame.hwnd(), WM_COMMAND, ID_UNDO, 0);
          Repaint(frame.hwnd());
        },
        [&] {
          SendMessageW(frame.hwnd(), WM_COMMAND, c.id, 0);
          Repaint(frame.hwnd());
        });
    Report(std::string("4K ") + c.name, t, floor, 3);
    const Timing alone = Measure(
        g_runs, [&] { document.Undo(); },
        [&] {
          const bool done = c.bits != 0 ? document.Convert(c.bits, c.palette, nullptr)
                                        : document.Transform(c.transform, nullptr);
          if (!done) std::printf("  (%s failed)\n", c.name);
        });
    Report(std::string("  document alone: ") + c.name, alone, floor, 0);
  }
  SendMessageW(frame.hwnd(), WM_COMMAND, ID_UNDO, 0);
  Repaint(frame.hwnd());
}

void RunPainting(CMainFrame& frame) {
  HWND view = frame.View().hwnd();
  HBITMAP picture = frame.View().GetCurrentBitmap();
  const struct {
    const char* name;
    double zoom;
  } zooms[] = {{"paint at 1/4", 0.25}, {"paint at 1", 1}, {"paint at 4", 4}, {"paint at 16", 16}};
  for (const auto& z : zooms) {
    frame.SetViewZoom(z.zoom, z.zoom);
    Repaint(frame.hwnd());
    const double floor = StretchFloor(picture, view, z.zoom);
    const Timing t = Measure(g_runs, nullptr, [&] {
      InvalidateRect(view, nullptr, FALSE);
      UpdateWindow(view);
    });
    Report(std::string("4K ") + z.name, t, floor, 2);
  }
  frame.SetViewZoom(4, 4);
  Repaint(frame.hwnd());
  const double floor = StretchFloor(picture, view, 4);
  int direction = SB_PAGEDOWN;
  int pages = 0;
  const Timing t = Measure(g_runs, nullptr, [&] {
    // Down a few pages, then back up, so every scroll moves a whole page.
    if (++pages % 4 == 0) direction = direction == SB_PAGEDOWN ? SB_PAGEUP : SB_PAGEDOWN;
    SendMessageW(view, WM_VSCROLL, MAKEWPARAM(direction, 0), 0);
    UpdateWindow(view);
  });
  Report("4K scroll a page at 4", t, floor, 2);
  frame.SetViewZoom(1, 1);
  Repaint(frame.hwnd());
}

size_t WholeBlockBytes(HBITMAP bitmap) {
  WindowDc screen(nullptr);
  PackedDib block;
  return DibFromBitmap(screen.get(), bitmap, nullptr, block) ? block.size() : 0;
}

// Copy of the whole picture and paste of it: through the program's own copy (CF_DIB and, up to
// its size limit, PNG) and from a program that offers CF_DIB alone.
void RunClipboard(CMainFrame& frame, const char* size) {
  const size_t bytes = WholeBlockBytes(frame.View().GetCurrentBitmap());
  const double floor = GlobalCopyFloor(bytes);
  const std::string prefix = size;
  // A new picture before each copy (the negative, untimed), so each copy starts an encoding of
  // its PNG; then the same picture again, which needs none.
  Report(prefix + " copy whole",
         Measure(
             g_runs,
             [&] {
               SendMessageW(frame.hwnd(), WM_COMMAND, ID_NEGATIVE, 0);
               Repaint(frame.hwnd());
             },
             [&] { frame.CopyPictureToClipboard(TransferScope::Whole); }),
         floor, 3);
  Report(prefix + " copy whole, the same again",
         Measure(g_runs, nullptr, [&] { frame.CopyPictureToClipboard(TransferScope::Whole); }),
         floor, 3);
  // How long a program that pastes "PNG" right after the copy waits: the copy, then the
  // clipboard's request for the data (answered when the background encoding is done).
  if (bytes <= kLargestClipboardPngPixels) {
    Report(prefix + " copy whole + PNG asked at once",
           Measure(
               g_runs,
               [&] {
                 SendMessageW(frame.hwnd(), WM_COMMAND, ID_NEGATIVE, 0);
                 Repaint(frame.hwnd());
               },
               [&] {
                 frame.CopyPictureToClipboard(TransferScope::Whole);
                 if (OpenClipboard(nullptr)) {
                   GetClipboardData(PngClipboardFormat());
                   CloseClipboard();
                 }
               }),
           floor, 0);
  }
  SendMessageW(frame.hwnd(), WM_COMMAND, ID_UNDO, 0);
  Repaint(frame.hwnd());
  // What the platform alone takes to empty the clipboard and take a block of this size over as
  // CF_DIB (Wine hands the data to its server at once): the share of a copy that no program of
  // its own can avoid.
  {
    GlobalMemory ready;
    Report(prefix + "   the platform's share: empty + CF_DIB",
           Measure(
               g_runs,
               [&] {
                 ready.reset(GlobalAlloc(GMEM_MOVEABLE, bytes));
                 GlobalLockGuard lock(ready.get());
                 if (lock.data() != nullptr) std::memset(lock.data(), 0x44, bytes);
               },
               [&] {
                 if (!OpenClipboard(frame.hwnd())) return;
                 if (EmptyClipboard() && SetClipboardData(CF_DIB, ready.get()) != nullptr) {
                   ready.release();  // the clipboard's now
                 }
                 CloseClipboard();
               }),
           floor, 0);
  }
  frame.CopyPictureToClipboard(TransferScope::Whole);
  Report(prefix + " paste (the program's copy)", Measure(g_runs, nullptr, [&] {
           frame.PastePicture();
           Repaint(frame.hwnd());
         }),
         floor, 3);
  // The same block as CF_DIB alone, as most programs place a picture.
  std::vector<uint8_t> dib;
  {
    WindowDc screen(nullptr);
    PackedDib block;
    if (!DibFromBitmap(screen.get(), frame.View().GetCurrentBitmap(), nullptr, block)) return;
    dib.assign(block.data(), block.data() + block.size());
  }
  Report(prefix + " paste (CF_DIB only)", Measure(
                                             g_runs,
                                             [&] {
                                               GlobalMemory block(
                                                   GlobalAlloc(GMEM_MOVEABLE, dib.size()));
                                               {
                                                 GlobalLockGuard lock(block.get());
                                                 if (lock.data() != nullptr) {
                                                   std::memcpy(lock.data(), dib.data(), dib.size());
                                                 }
                                               }
                                               PutDibOnClipboard(std::move(block));
                                             },
                                             [&] {
                                               frame.PastePicture();
                                               Repaint(frame.hwnd());
                                             }),
         floor, 3);
}

// zlib's inflate of a PNG file's data into one buffer of the inflated size, the file read
// into memory already: the least any reader of the file does.
double InflateFloor(const std::wstring& path) {
  const std::vector<uint8_t> png = ReadBytes(path);
  std::vector<uint8_t> data;
  uint64_t inflated = 0;
  for (size_t at = 8; at + 12 <= png.size();) {
    const uint32_t length = (uint32_t{png[at]} << 24) | (uint32_t{png[at + 1]} << 16) |
                            (uint32_t{png[at + 2]} << 8) | png[at + 3];
    if (std::memcmp(&png[at + 4], "IHDR", 4) == 0) {
      const uint32_t width = (uint32_t{png[at + 8]} << 24) | (uint32_t{png[at + 9]} << 16) |
                             (uint32_t{png[at + 10]} << 8) | png[at + 11];
      const uint32_t height = (uint32_t{png[at + 12]} << 24) | (uint32_t{png[at + 13]} << 16) |
                              (uint32_t{png[at + 14]} << 8) | png[at + 15];
      inflated = uint64_t(height) * (uint64_t(width) * 3 + 1);  // the program writes RGB
    }
    if (std::memcmp(&png[at + 4], "IDAT", 4) == 0) {
      data.insert(data.end(), png.begin() + ptrdiff_t(at + 8),
                  png.begin() + ptrdiff_t(at + 8 + length));
    }
    at += 12 + size_t{length};
  }
  std::vector<uint8_t> out(size_t(inflated) + 1);
  return Measure(g_runs, nullptr,
                 [&] {
                   uLongf size = static_cast<uLongf>(out.size());
                   uncompress(out.data(), &size, data.data(), static_cast<uLong>(data.size()));
                 })
      .median;
}

// The platform's own PNG encoder (WIC), which other Windows tools use, on the same pixels:
// 24-bit rows top first into a stream in memory. Negative when WIC is not available.
double WicEncodeMs(const PackedDib& block, size_t& bytes) {
  DibLayout l;
  if (!DibLayoutOf(block, l) || l.bitCount != 24) return -1;
  IWICImagingFactory* factory = nullptr;
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                              IID_PPV_ARGS(&factory)))) {
    return -1;
  }
  bool ok = true;
  const Timing t = Measure(g_runs, nullptr, [&] {
    IStream* stream = nullptr;
    IWICBitmapEncoder* encoder = nullptr;
    IWICBitmapFrameEncode* frame = nullptr;
    bool done = SUCCEEDED(CreateStreamOnHGlobal(nullptr, TRUE, &stream)) &&
                SUCCEEDED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder)) &&
                SUCCEEDED(encoder->Initialize(stream, WICBitmapEncoderNoCache)) &&
                SUCCEEDED(encoder->CreateNewFrame(&frame, nullptr)) &&
                SUCCEEDED(frame->Initialize(nullptr)) &&
                SUCCEEDED(frame->SetSize(UINT(l.width), l.height));
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    done = done && SUCCEEDED(frame->SetPixelFormat(&format)) &&
           IsEqualGUID(format, GUID_WICPixelFormat24bppBGR);
    for (uint32_t y = 0; done && y < l.height; ++y) {
      BYTE* row = const_cast<BYTE*>(block.data() + l.pixelOffset + l.MemoryRowOf(y) * l.rowBytes);
      done = SUCCEEDED(frame->WritePixels(1, UINT(l.rowBytes), UINT(l.rowBytes), row));
    }
    done = done && SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit());
    STATSTG stat{};
    if (done && SUCCEEDED(stream->Stat(&stat, STATFLAG_NONAME))) {
      bytes = size_t(stat.cbSize.QuadPart);
    }
    ok = ok && done;
    if (frame != nullptr) frame->Release();
    if (encoder != nullptr) encoder->Release();
    if (stream != nullptr) stream->Release();
  });
  factory->Release();
  return ok ? t.median : -1;
}

void RunFiles(CMainFrame& frame, const PackedDib& picture) {
  // The program's encoder on the same pixels, in this process: what a PNG save adds to the
  // write, and the platform's encoder beside it.
  std::vector<uint8_t> png;
  const Timing encode = Measure(g_runs, nullptr, [&] { DibEncodePng(picture, png); });
  Report("4K encode PNG (the program's)", encode, 0, 0);
  size_t wicBytes = 0;
  const double wic = WicEncodeMs(picture, wicBytes);
  if (wic >= 0) {
    Report("4K encode PNG (WIC, the platform's)", Timing{wic, wic}, 0, 0);
    std::printf("  PNG bytes: the program's %zu, WIC's %zu\n", png.size(), wicBytes);
  } else {
    std::printf("  (WIC's PNG encoder is not available here: no row for it)\n");
  }
  const struct {
    const char* name;
    PictureFileType type;
    const wchar_t* file;
  } kinds[] = {{"BMP", PictureFileType::kBmp, L"zephic-e2e.bmp"},
               {"PNG", PictureFileType::kPng, L"zephic-e2e.png"}};
  for (const auto& k : kinds) {
    const bool isPng = k.type == PictureFileType::kPng;
    const std::wstring path = TempPath(k.file);
    const Timing save = Measure(
        g_runs, nullptr, [&] { frame.SavePictureTo(TransferScope::Whole, path, k.type); });
    const double writeFloor = WriteFloor(path, TempPath(L"zephic-e2e-floor.bin"));
    // BMP: within 2x the write; PNG: within 2x the write plus the encoding.
    Report(std::string("4K save ") + k.name, save, writeFloor, 2, isPng ? encode.median : 0);
    const Timing open = Measure(g_runs, nullptr, [&] {
      frame.LoadPictureFile(path);
      Repaint(frame.hwnd());
    });
    const double readFloor = ReadFloor(path);
    if (isPng) {
      // Within 1.3x zlib's inflate of the file's data plus the read.
      Report("4K open PNG", open, InflateFloor(path), 1.3, readFloor);
    } else {
      Report("4K open BMP", open, readFloor, 2);
    }
    DeleteFileW(path.c_str());
  }
  DeleteFileW(TempPath(L"zephic-e2e-floor.bin").c_str());
}

// Opens a 24-bit picture made in memory, through the program's own file reader.
bool OpenPicture(CMainFrame& frame, const PackedDib& block) {
  const std::wstring path = TempPath(L"zephic-e2e-source.bmp");
  std::vector<uint8_t> file;
  if (!DibEncodeBmpFile(block, file) || !WriteBytes(path, file.data(), file.size())) return false;
  const bool opened = frame.LoadPictureFile(path) != 0;
  DeleteFileW(path.c_str());
  Repaint(frame.hwnd());
  return opened;
}

// A 16384 x 16384 24-bit picture, a gradient written row by row (a screenshot-like picture of
// that size would take longer to draw than everything measured with it).
bool OpenBigPicture(CMainFrame& frame) {
  constexpr int32_t kSide = 16384;
  WindowDc screen(nullptr);
  void* rows = nullptr;
  BITMAPINFOHEADER header{sizeof(header), kSide, kSide, 1, 24, BI_RGB};
  GdiBitmap section(CreateDIBSection(screen.get(), reinterpret_cast<const BITMAPINFO*>(&header),
                                     DIB_RGB_COLORS, &rows, nullptr, 0));
  if (!section || rows == nullptr) return false;
  const size_t rowBytes = size_t(DibRowBytes(kSide, 24));
  for (int32_t y = 0; y < kSide; ++y) {
    uint8_t* row = static_cast<uint8_t*>(rows) + size_t(y) * rowBytes;
    for (int32_t x = 0; x < kSide; ++x) {
      row[3 * x] = uint8_t(x);
      row[3 * x + 1] = uint8_t(y);
      row[3 * x + 2] = uint8_t((x + y) >> 6);
    }
  }
  frame.AdoptPicture(std::move(section), LoadResString(IDS_FILE_ROOT).c_str(), CTLKIND_FILE);
  Repaint(frame.hwnd());
  return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  bool big = true;
  for (int i = 1; i < argc; ++i) {
    if (std::wcscmp(argv[i], L"--quick") == 0) g_runs = 3;
    if (std::wcscmp(argv[i], L"--no-big") == 0) big = false;
  }
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES | ICC_BAR_CLASSES |
                                                      ICC_HOTKEY_CLASS | ICC_UPDOWN_CLASS |
                                                      ICC_PROGRESS_CLASS | ICC_TREEVIEW_CLASSES};
  InitCommonControlsEx(&controls);
  SetResourceLanguage(kEnglishLanguageId);
  const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));

  DefaultProfile defaults;
  Settings settings = LoadSettings(defaults);
  settings.m_dwDispBits = 0;  // no selection-frame window over the view
  g_dwOptions = settings.m_dwOptions | 1;  // captures leave the pointer out
  g_crBkColor = settings.m_crBkColor;
  auto frame = std::make_unique<CMainFrame>(settings);
  if (!frame->LoadFrame()) {
    std::fprintf(stderr, "the main frame could not be made\n");
    return 1;
  }
  SetWindowPos(frame->hwnd(), nullptr, 0, 0, 1600, 1000, SWP_NOZORDER);
  ShowWindow(frame->hwnd(), SW_SHOW);
  Repaint(frame->hwnd());
  Pump();

  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  std::printf(
      "End to end under this platform, screen %d x %d, median of %d runs (the first run\n"
      "apart); each floor measured in the same run. %u processor threads.\n",
      screenWidth, screenHeight, g_runs, std::thread::hardware_concurrency());

  {
    ThousandControls window;
    SetWindowPos(window.hwnd(), HWND_TOP, 1700, 0, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    Pump();
    RECT area;
    GetWindowRect(window.hwnd(), &area);
    const Timing t = Measure(g_runs, nullptr, [&] {
      frame->CaptureWindow(window.hwnd());
      Repaint(frame->hwnd());
    });
    Report("capture 1000 controls", t, GrabFloor(area), 2, 30);
  }
  {
    const RECT screen{0, 0, screenWidth, screenHeight};
    const Timing t = Measure(g_runs, nullptr, [&] {
      frame->CaptureWindow(GetDesktopWindow());
      Repaint(frame->hwnd());
    });
    Report("capture the screen", t, GrabFloor(screen), 2,
           30.0 * double(frame->Snapshot().items.size()) / 1000.0);
  }

  const PackedDib picture = MakeScreenshotPicture(3840, 2160);
  if (!OpenPicture(*frame, picture)) {
    std::fprintf(stderr, "the 4K picture could not be opened\n");
    return 1;
  }
  RunCommands(*frame, picture);
  RunPainting(*frame);
  RunClipboard(*frame, "4K");
  RunFiles(*frame, picture);

  if (big) {
    const int runs = g_runs;
    g_runs = 3;
    if (OpenBigPicture(*frame)) {
      RunClipboard(*frame, "16384^2");
    } else {
      std::printf("  (no memory for the 16384 x 16384 picture: left out)\n");
    }
    g_runs = runs;
  }

  PrintTable();
  DestroyWindow(frame->hwnd());
  if (com) CoUninitialize();
  return 0;
}
