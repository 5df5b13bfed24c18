/*
 * Checks the BMP writer against the in-memory encoder byte for byte at four bit depths, and checks
 * that an unwritable path and an empty block are both refused.
 */
#include <gtest/gtest.h>

#include <vector>

#include "image/DibTestPictures.h"
#include "transfer/PictureFile.h"
#include "ui/WinTestSupport.h"

TEST(BmpFileWriting, WritesExactlyTheEncodersBytes) {
  for (const uint16_t bits : {uint16_t(1), uint16_t(8), uint16_t(24), uint16_t(32)}) {
    SCOPED_TRACE(bits);
    std::vector<uint8_t> rows(size_t(DibRowBytes(5, bits)) * 3);
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = uint8_t(i * 37 + 11);
    // Four bytes for each table entry: 4 << 1 is 8 bytes for two colours, 4 << 8 is 1024 bytes for
    // 256.
    std::vector<uint8_t> table(bits <= 8 ? 4u << bits : 0u, 0x5A);
    const PackedDib block = MakeTestDib(5, 3, bits, kBiRgb, rows, table);
    std::vector<uint8_t> expected;
    ASSERT_TRUE(DibEncodeBmpFile(block, expected));
    const std::wstring path = TempFilePath(L"zephic-bmp-writer.bmp");
    ASSERT_TRUE(WriteBmpFile(block, path));
    EXPECT_EQ(ReadFileBytes(path), expected);
    DeleteFileW(path.c_str());
  }
}

TEST(BmpFileWriting, RefusesBrokenBlocksAndMissingFolders) {
  std::vector<uint8_t> rows(size_t(DibRowBytes(3, 24)) * 3, 0x42);
  const PackedDib block = MakeTestDib(3, 3, 24, kBiRgb, rows, {});
  EXPECT_FALSE(WriteBmpFile(block, TempFilePath(L"no-such-folder\\x.bmp")));
  const std::wstring path = TempFilePath(L"zephic-bmp-writer-empty.bmp");
  // The block is refused before the file is opened, which the attribute check below relies on.
  EXPECT_FALSE(WriteBmpFile(PackedDib{}, path));
  EXPECT_EQ(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES) << "nothing is created";
}
