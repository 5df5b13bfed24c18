#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>

#include "app/FrameTestSupport.h"
#include "image/DibGdi.h"
#include "image/DibTestPictures.h"
#include "resource.h"
#include "transfer/Clipboard.h"
#include "ui/DeviceContext.h"

namespace {

struct Counts {
  long gdi, user, other;
  DWORD systemGdi, systemUser;
  friend bool operator==(const Counts&, const Counts&) = default;
};

Counts Now() {
  return {HandleCounts::Gdi(), HandleCounts::User(), HandleCounts::Other(),
          GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS),
          GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS)};
}

void PutPictureOnClipboard() {
  std::vector<uint8_t> rows(size_t(DibRowBytes(37, 24)) * 23);
  for (size_t i = 0; i < rows.size(); ++i) rows[i] = uint8_t(i * 13);
  const PackedDib dib = MakeTestDib(37, 23, 24, kBiRgb, rows);
  GlobalMemory block(GlobalAlloc(GMEM_MOVEABLE, dib.size()));
  {
    GlobalLockGuard lock(block.get());
    std::memcpy(lock.data(), dib.data(), dib.size());
  }
  PutDibOnClipboard(std::move(block));
}

}  // namespace

TEST(HandleLeaks, RepeatedCommandsLeaveNoObjectBehind) {
  TestFrame t;
  const std::wstring saved = TempFilePath(L"zephic-leak.bmp");
  const auto round = [&] {
    PutPictureOnClipboard();
    t.frame->ExecuteCommand(ID_PASTE);
    t.frame->View().SetRange(Rect{2, 3, 20, 15});
    for (UINT command : {ID_COPY_WHOLE, ID_COPY_CONTROL, ID_COPY_RANGE, ID_SIZE_RANGE,
                         ID_COLOR_8BITS, ID_COLOR_4BITS, ID_COLOR_1BIT, ID_ROTATE_CW, ID_MIRROR,
                         ID_GREYSCALE, ID_NEGATIVE, ID_FLIP, ID_UNDO, ID_ZOOM_IN, ID_ZOOM_OUT,
                         ID_ZOOM_X16, ID_ZOOM_X1, ID_SELECT_PREV_RANGE}) {
      t.frame->ExecuteCommand(command);
    }
    t.frame->SavePictureTo(TransferScope::Range, saved);
    t.frame->LoadPictureFile(saved);
    InvalidateRect(t.frame->hwnd(), nullptr, TRUE);
    UpdateWindow(t.frame->hwnd());
    t.frame->OnIdle();
    PumpMessages(0);
  };
  round();  // first use creates what lives on (the progress bar, the clipboard's blocks)
  const Counts before = Now();
  for (int i = 0; i < 60; ++i) round();
  const Counts after = Now();
  EXPECT_EQ(after.gdi, before.gdi);
  EXPECT_EQ(after.user, before.user);
  EXPECT_EQ(after.other, before.other);
  EXPECT_EQ(after.systemGdi, before.systemGdi);
  EXPECT_EQ(after.systemUser, before.systemUser);
  DeleteFileW(saved.c_str());
}
