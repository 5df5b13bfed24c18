// Paste from another program: transparency kept as white, the richest form preferred, and every
// picture the program cannot take refused with its reason, the picture held before kept.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "app/FrameTestSupport.h"
#include "image/Bytes.h"
#include "image/DibGdi.h"
#include "image/PngEncode.h"
#include "resource.h"
#include "transfer/Clipboard.h"
#include "transfer/ClipboardTestSupport.h"
#include "transfer/PngReader.h"
#include "transfer/PngTestFiles.h"
#include "ui/DeviceContext.h"
#include "ui/MessageBoxAnswerer.h"
#include "ui/ResourceLanguage.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Offers = std::vector<std::pair<UINT, Bytes>>;

struct Rgba {
  uint8_t r, g, b, a;
};

constexpr int32_t kWidth = 4;

// Runs this test program again to place `offers` on the clipboard, as the program a user copies
// from; the other process stays until the end of the scope, owning what it placed.
class ClipboardOfferer {
 public:
  explicit ClipboardOfferer(const Offers& offers) {
    path_ = TempFilePath(L"zephic-offers.bin");
    Bytes file;
    for (const auto& [format, bytes] : offers) {
      uint8_t head[8];
      StoreU32(head, format);
      StoreU32(head + 4, static_cast<uint32_t>(bytes.size()));
      for (const uint8_t v : head) file.push_back(v);
      file.insert(file.end(), bytes.begin(), bytes.end());
    }
    WriteFileBytes(path_, file);
    placed_ = CreateEventA(nullptr, TRUE, FALSE, "ZephicTestClipboardPlaced");
    release_ = CreateEventA(nullptr, TRUE, FALSE, "ZephicTestClipboardOffersGo");
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    char narrow[MAX_PATH * 3] = "";
    WideCharToMultiByte(CP_ACP, 0, path_.c_str(), -1, narrow, sizeof(narrow), nullptr, nullptr);
    const std::string ansi(narrow);
    std::wstring command = L"\"" + std::wstring(self) + L"\" --offer-clipboard \"" +
                           std::wstring(ansi.begin(), ansi.end()) +
                           L"\" ZephicTestClipboardPlaced ZephicTestClipboardOffersGo";
    STARTUPINFOW startup{sizeof(startup)};
    PROCESS_INFORMATION process{};
    if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                       &startup, &process)) {
      CloseHandle(process.hThread);
      process_ = process.hProcess;
    }
  }
  ~ClipboardOfferer() {
    SetEvent(release_);
    if (process_ != nullptr) {
      WaitForSingleObject(process_, 30000);
      CloseHandle(process_);
    }
    CloseHandle(placed_);
    CloseHandle(release_);
    DeleteFileW(path_.c_str());
  }
  ClipboardOfferer(const ClipboardOfferer&) = delete;
  ClipboardOfferer& operator=(const ClipboardOfferer&) = delete;

  // Whether the other process placed everything.
  bool Placed() const {
    if (process_ == nullptr || WaitForSingleObject(placed_, 20000) != WAIT_OBJECT_0) return false;
    DWORD code = STILL_ACTIVE;
    return GetExitCodeProcess(process_, &code) && code == STILL_ACTIVE;
  }

 private:
  std::wstring path_;
  HANDLE placed_ = nullptr;
  HANDLE release_ = nullptr;
  HANDLE process_ = nullptr;
};

// The pixels as a 32-bit bitmap with a 124-byte header (BI_BITFIELDS, masks of BGRA; no alpha
// mask when `alphaMask` is 0), or with a 40-byte header as a CF_DIB.
Bytes Dib32Of(const std::vector<Rgba>& pixels, uint32_t headerSize, uint32_t alphaMask) {
  const auto height = static_cast<int32_t>(pixels.size() / kWidth);
  Bytes out(headerSize, 0);
  DibHeader h;
  h.width = kWidth;
  h.height = height;
  h.bitCount = 32;
  h.compression = headerSize == 124 ? kBiBitfields : kBiRgb;
  WriteDibHeader(out.data(), h);
  StoreU32(out.data(), headerSize);
  if (headerSize == 124) {
    StoreU32(out.data() + 40, 0x00FF0000);
    StoreU32(out.data() + 44, 0x0000FF00);
    StoreU32(out.data() + 48, 0x000000FF);
    StoreU32(out.data() + 52, alphaMask);
    StoreU32(out.data() + 56, 0x73524742);  // 'sRGB'
  }
  for (int32_t row = height - 1; row >= 0; --row) {
    for (int32_t x = 0; x < kWidth; ++x) {
      const Rgba& p = pixels[size_t(row) * kWidth + size_t(x)];
      for (const uint8_t v : {p.b, p.g, p.r, p.a}) out.push_back(v);
    }
  }
  return out;
}

// A 24-bit CF_DIB of one colour, the size of the pictures above.
Bytes Solid24(size_t count, uint8_t value) {
  const auto height = static_cast<int32_t>(count / kWidth);
  Bytes out(40, 0);
  DibHeader h;
  h.width = kWidth;
  h.height = height;
  h.bitCount = 24;
  WriteDibHeader(out.data(), h);
  out.resize(40 + size_t(DibRowBytes(kWidth, 24)) * size_t(height), value);
  return out;
}

// The same pixels as an RGBA PNG file: the picture each straight CF_DIBV5 must paste as.
Bytes RgbaPng(const std::vector<Rgba>& pixels) {
  Bytes raw;
  for (size_t y = 0; y < pixels.size() / kWidth; ++y) {
    raw.push_back(0);
    for (int32_t x = 0; x < kWidth; ++x) {
      const Rgba& p = pixels[y * kWidth + size_t(x)];
      for (const uint8_t v : {p.r, p.g, p.b, p.a}) raw.push_back(v);
    }
  }
  return png_test::File({png_test::Ihdr(kWidth, uint32_t(pixels.size() / kWidth), 8, 6),
                         png_test::Idat(raw), png_test::Iend()});
}

std::vector<COLORREF> Pixels(const PackedDib& dib) {
  DibLayout l;
  std::vector<COLORREF> out;
  if (!DibLayoutOf(dib, l)) return out;
  for (uint32_t y = 0; y < l.height; ++y)
    for (uint32_t x = 0; x < uint32_t(l.width); ++x) out.push_back(BlockPixel(dib, x, y));
  return out;
}

// What the frame holds, read back through its own copy.
std::vector<COLORREF> PastedPixels(TestFrame& t) {
  if (!t.frame->ExecuteCommand(ID_COPY_WHOLE)) return {};
  return Pixels(ClipboardDib());
}

// The expected colours, each computed from its pixel by the rule named.
enum class Expect { kOverWhite, kPremultiplied, kOpaque };
std::vector<COLORREF> Expected(const std::vector<Rgba>& pixels, Expect rule) {
  std::vector<COLORREF> out;
  for (const Rgba& p : pixels) {
    const auto over = [&](uint32_t c) -> uint8_t {
      switch (rule) {
        case Expect::kOverWhite: return uint8_t((c * p.a + 255 * (255 - p.a) + 127) / 255);
        case Expect::kPremultiplied: return uint8_t(c + 255 - p.a);
        case Expect::kOpaque: return uint8_t(c);
      }
      return 0;
    };
    out.push_back(RGB(over(p.r), over(p.g), over(p.b)));
  }
  return out;
}

// A dark logo on a transparent background, straight: colour kept under the transparent pixels.
const std::vector<Rgba> kLogo = {
    {255, 255, 255, 0}, {30, 30, 90, 255}, {30, 30, 90, 128}, {255, 255, 255, 0},
    {30, 30, 90, 64},   {30, 30, 90, 255}, {30, 30, 90, 255}, {255, 255, 255, 0},
};
// The same logo premultiplied: nothing under transparent pixels, colour scaled by alpha.
const std::vector<Rgba> kPremultipliedLogo = {
    {0, 0, 0, 0},    {30, 30, 90, 255}, {15, 15, 45, 128}, {0, 0, 0, 0},
    {8, 8, 23, 64},  {30, 30, 90, 255}, {30, 30, 90, 255}, {0, 0, 0, 0},
};
// Alpha alone: black throughout, the shape only in the alpha (a shadow, a mask).
const std::vector<Rgba> kAlphaOnly = {
    {0, 0, 0, 0},   {0, 0, 0, 40},  {0, 0, 0, 80},  {0, 0, 0, 120},
    {0, 0, 0, 160}, {0, 0, 0, 200}, {0, 0, 0, 240}, {0, 0, 0, 255},
};

}  // namespace

TEST(PasteFromAnotherProgram, TransparencyPastesAsWhiteAndCfDibV5IsPreferred) {
  PackedDib logoAsPng;
  const Bytes png = RgbaPng(kLogo);
  ASSERT_TRUE(ReadPngFile(png.data(), png.size(), logoAsPng));
  const std::vector<COLORREF> logoOverWhite = Pixels(logoAsPng);
  ASSERT_EQ(logoOverWhite, Expected(kLogo, Expect::kOverWhite)) << "the PNG rule itself";
  std::vector<Rgba> noAlpha = kLogo;
  for (Rgba& p : noAlpha) p.a = 0;

  struct Case {
    const char* name;
    Offers offers;
    std::vector<COLORREF> expected;
  };
  const Case cases[] = {
      {"straight alpha", {{CF_DIBV5, Dib32Of(kLogo, 124, 0xFF000000)}}, logoOverWhite},
      {"premultiplied alpha",
       {{CF_DIBV5, Dib32Of(kPremultipliedLogo, 124, 0xFF000000)}},
       Expected(kPremultipliedLogo, Expect::kPremultiplied)},
      {"alpha only", {{CF_DIBV5, Dib32Of(kAlphaOnly, 124, 0xFF000000)}},
       Expected(kAlphaOnly, Expect::kOverWhite)},
      {"CF_DIB placed before CF_DIBV5",
       {{CF_DIB, Solid24(kLogo.size(), 0x40)}, {CF_DIBV5, Dib32Of(kLogo, 124, 0xFF000000)}},
       logoOverWhite},
      {"CF_DIBV5 placed before CF_DIB",
       {{CF_DIBV5, Dib32Of(kLogo, 124, 0xFF000000)}, {CF_DIB, Solid24(kLogo.size(), 0x40)}},
       logoOverWhite},
      {"a 32-bit CF_DIB stays opaque", {{CF_DIB, Dib32Of(kLogo, 40, 0)}},
       Expected(kLogo, Expect::kOpaque)},
      {"CF_DIBV5 with alpha zero throughout stays opaque",
       {{CF_DIBV5, Dib32Of(noAlpha, 124, 0xFF000000)}}, Expected(noAlpha, Expect::kOpaque)},
      {"CF_DIBV5 without an alpha mask stays opaque", {{CF_DIBV5, Dib32Of(kLogo, 124, 0)}},
       Expected(kLogo, Expect::kOpaque)},
  };
  TestFrame t;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      ClipboardOfferer offerer(c.offers);
      ASSERT_TRUE(offerer.Placed());
      ASSERT_TRUE(t.frame->CurrentCommandState().clipboardHasDib) << "paste is enabled";
      MessageBoxAnswerer answerer;
      ASSERT_TRUE(t.frame->ExecuteCommand(ID_PASTE));
      EXPECT_TRUE(answerer.Texts().empty());
    }
    EXPECT_EQ(PastedPixels(t), c.expected);
  }
}

TEST(PasteFromAnotherProgram, PicturesThatCannotBeTakenAreRefusedWithTheirReason) {
  TestFrame t;
  {
    ClipboardOfferer offerer({{CF_DIB, Solid24(8, 0x77)}});
    ASSERT_TRUE(offerer.Placed());
    ASSERT_TRUE(t.frame->ExecuteCommand(ID_PASTE));
  }
  const HBITMAP before = t.frame->View().GetPictureBitmap();
  ASSERT_NE(before, nullptr);
  const std::vector<COLORREF> held = Expected(std::vector<Rgba>(8, {0x77, 0x77, 0x77, 0}),
                                              Expect::kOpaque);

  Bytes cut = Dib32Of(kLogo, 124, 0xFF000000);
  cut.resize(cut.size() - 5);  // the last row cut short
  Bytes hugeDib = Solid24(8, 0);
  StoreU32(hugeDib.data() + 4, 100000);  // 100000 x 100000 at 24 bits: 30 GB
  StoreU32(hugeDib.data() + 8, 100000);
  Bytes hugePng = png_test::File({png_test::Ihdr(200000, 200000, 8, 6),
                                  png_test::Idat(Bytes(16, 0)), png_test::Iend()});
  Bytes brokenPng = RgbaPng(kLogo);
  brokenPng[brokenPng.size() - 20] ^= 0xFF;  // inside IDAT: its CRC fails
  struct Case {
    const char* name;
    Offers offers;
    UINT message;
  };
  const Case cases[] = {
      {"a CF_DIBV5 cut short", {{CF_DIBV5, cut}}, IDS_PASTE_UNREADABLE},
      {"a damaged PNG", {{PngClipboardFormat(), brokenPng}}, IDS_PASTE_UNREADABLE},
      {"a CF_DIB too large", {{CF_DIB, hugeDib}}, IDS_PASTE_TOO_LARGE},
      {"a PNG too large beside a damaged CF_DIBV5",
       {{PngClipboardFormat(), hugePng}, {CF_DIBV5, cut}},
       IDS_PASTE_TOO_LARGE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      ClipboardOfferer offerer(c.offers);
      ASSERT_TRUE(offerer.Placed());
      MessageBoxAnswerer answerer;
      t.frame->PastePicture();
      const std::vector<std::wstring> texts = answerer.Texts();
      ASSERT_EQ(texts.size(), 1u);
      EXPECT_EQ(texts[0], LoadResString(c.message));
    }
    EXPECT_EQ(t.frame->View().GetPictureBitmap(), before);
    EXPECT_EQ(PastedPixels(t), held);
  }
}
