/*
 * Builds bitmap blocks and BMP files byte by byte and checks what the reader makes of them.
 * Helpers assemble headers, tables and rows into case lists; each readable case pairs the input
 * with a function that builds the expected block in the program's own format. The tests run those
 * lists through ReadExternalDib or ReadBmpFile and compare whole blocks, then often call
 * ParseExternalDib and CopyExternalRows separately to check offsets, lengths and the copying of
 * rows. The same lists are cut at every length to probe truncated input. Some tests pick a case by
 * its position in the list, so the order of the first entries matters.
 */
#include "transfer/DibReader.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "image/Bytes.h"
#include "image/DibTestPictures.h"
#include "transfer/DibRle.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The parts are joined without any alignment or padding, so the offset of a part is the sum of the
// lengths before it. The expected row offsets in the cases are worked out that way.
Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Serves for masks and for 4-byte table entries alike, since both are runs of 32-bit values; three
// masks take 12 bytes.
Bytes U32s(std::initializer_list<uint32_t> values) {
  Bytes out(4 * values.size());
  size_t at = 0;
  for (const uint32_t v : values) {
    StoreU32(out.data() + at, v);
    at += 4;
  }
  return out;
}

// The defaults describe a plain 40-byte header with one plane, so a case names only the fields it
// is about. The cases use designated initialisers, which must follow the declaration order, so
// members cannot be reordered freely.
struct HeaderFields {
  // Both the value stored in the first four bytes and the length of the finished header, so a case
  // can ask for 16 or 41 bytes as easily as for 40.
  uint32_t size = 40;
  int32_t width = 0;
  int32_t height = 0;
  uint16_t planes = 1;
  uint16_t bits = 0;
  uint32_t compression = kBiRgb;
  uint32_t sizeImage = 0;
  uint32_t clrUsed = 0;
  uint32_t clrImportant = 0;
  Bytes insideMasks = {};  // written at offset 40 of a V4 or V5 header
};

// A header as other programs write it; longer headers are padded with zeros after the
// masks they may carry.
Bytes Header(const HeaderFields& f) {
  // The buffer holds at least 40 bytes even for a shorter header, because the whole 40-byte header
  // is written first and cut to f.size at the end.
  Bytes out(f.size < 40 ? 40 : f.size, 0);
  DibHeader h;
  h.width = f.width;
  h.height = f.height;
  h.planes = f.planes;
  h.bitCount = f.bits;
  h.compression = f.compression;
  h.sizeImage = f.sizeImage;
  // A resolution other than zero makes it visible whether the reader carries these two fields
  // over. Headers that end before them need WithoutResolution on the expected side.
  h.xPelsPerMeter = 3780;
  h.yPelsPerMeter = 3780;
  h.clrUsed = f.clrUsed;
  h.clrImportant = f.clrImportant;
  WriteDibHeader(out.data(), h);
  // Stored after WriteDibHeader, so that the size under test stands in the first field whatever
  // that call put there.
  StoreU32(out.data(), f.size);
  // The masks must fit between offset 40 and f.size: 12 bytes fill a 52-byte header, 16 bytes a
  // 56-byte one, and 24 bytes reach the end of a 64-byte one.
  std::copy(f.insideMasks.begin(), f.insideMasks.end(), out.begin() + 40);
  // Has an effect only below 40 bytes. A size of 16 ends after the bit count, 20 after the
  // compression, 24 after biSizeImage, and 32 after the resolution.
  out.resize(f.size);
  return out;
}

// Copies header, table and rows together, so one comparison of two results covers the whole block.
Bytes BlockBytes(const PackedDib& dib) {
  return {dib.data(), dib.data() + dib.size()};
}

// A full table of `entries` whose first entries are `given` (the rest zero).
Bytes FullTable(size_t entries, const Bytes& given) {
  // `given` must not be longer than 4 * entries bytes, since the copy below does not check.
  Bytes table(4 * entries, 0);
  std::copy(given.begin(), given.end(), table.begin());
  return table;
}

// An OS/2 1.x header: 16-bit width and height, no compression, no colour count.
Bytes CoreHeader(uint16_t width, uint16_t height, uint16_t bits, uint16_t planes = 1) {
  // The fields are packed at offsets 0, 4, 6, 8 and 10. Rows or 3-byte table entries follow at
  // offset 12.
  Bytes out(12, 0);
  StoreU32(out.data(), 12);
  StoreU16(out.data() + 4, width);
  StoreU16(out.data() + 6, height);
  StoreU16(out.data() + 8, planes);
  StoreU16(out.data() + 10, bits);
  return out;
}

// Entry i of a table that tells its entries apart: blue i, green 0x40 + i, red 0x80 + i.
uint32_t Entry(size_t i) {
  // The index is masked to six bits so that no channel carries into the next; entry 2 is 0x824202.
  // Colours therefore repeat every 64 entries. Entry 0 is 0x804000, not zero, which keeps it
  // distinct from the zeros that complete a short table.
  return uint32_t(0x800000 + 0x4000 + 0x10101 * (i & 0x3F));
}

// The first `entries` of that table as 3-byte (OS/2 1.x) or 4-byte entries.
Bytes Triples(size_t entries) {
  Bytes out;
  for (size_t i = 0; i < entries; ++i) {
    // The lowest byte goes first, giving blue, green, red: entry 1 becomes 01 41 81. Quads holds
    // the same colours with a zero fourth byte, so Quads(n) is the expected form of a source table
    // written with Triples(n).
    for (const int shift : {0, 8, 16}) out.push_back(uint8_t(Entry(i) >> shift));
  }
  return out;
}
Bytes Quads(size_t entries) {
  Bytes out(4 * entries);
  for (size_t i = 0; i < entries; ++i) StoreU32(out.data() + 4 * i, Entry(i));
  return out;
}

// A block as the reader writes it for a header that carries no resolution.
PackedDib WithoutResolution(PackedDib dib) {
  // Offsets 24 and 28 are the horizontal and vertical resolution. The block arrives by value, so
  // the caller's own block keeps its fields.
  StoreI32(dib.data() + 24, 0);
  StoreI32(dib.data() + 28, 0);
  return dib;
}

// Each set lists red, green, blue, the order in which the three masks stand in a header or after
// it.
const Bytes kMasks565 = U32s({0xF800, 0x07E0, 0x001F});
const Bytes kMasks555 = U32s({0x7C00, 0x03E0, 0x001F});
const Bytes kMasks888 = U32s({0xFF0000, 0x00FF00, 0x0000FF});

// One input and its expected result. The name is used as the trace text, so a failure inside a
// loop tells which case it belongs to.
struct ReadableCase {
  const char* name;
  Bytes block;        // as the clipboard would hold it
  size_t rowsOffset;  // where the rows lie in it
  // A plain function pointer, so the lambdas that fill it cannot capture anything. The expected
  // block is built only when a test calls it.
  PackedDib (*expected)();
};

// Each block here ends exactly with its last row, padding included, because one test expects every
// shorter prefix to be refused. Other tests take the first entry and the one at index 3, so new
// cases belong at the end.
std::vector<ReadableCase> ReadableCases() {
  return {
      {"24 bits, padding bytes of the source cleared",
       Concat({Header({.width = 2, .height = 2, .bits = 24}),
               {1, 2, 3, 4, 5, 6, 0xEE, 0xEE, 7, 8, 9, 10, 11, 12, 0xEE, 0xEE}}),
       40,
       [] {
         // Two 3-byte pixels take 6 bytes and the row is padded to 8. The two 0xEE bytes at the
         // end of each row must come out as zero.
         return MakeTestDib(2, 2, 24, kBiRgb, {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0});
       }},
      {"1 bit, bits after the third pixel cleared",
       Concat({Header({.width = 3, .height = 1, .bits = 1}),
               U32s({0x000000, 0xFFFFFF}),
               {0xBF, 0x12, 0x34, 0x56}}),
       48,
       [] {
         // 0xBF is 1011 1111 in binary; only the first three bits are pixels, so 101 remains and
         // the byte becomes 0xA0. The other three bytes of the row are padding.
         return MakeTestDib(3, 1, 1, kBiRgb, {0xA0, 0, 0, 0}, U32s({0x000000, 0xFFFFFF}));
       }},
      {"8 bits, two stored entries expanded to 256, reserved bytes cleared",
       Concat({Header({.width = 2, .height = 1, .bits = 8, .clrUsed = 2}),
               U32s({0xFF112233, 0x80445566}),
               {1, 0, 0xEE, 0xEE}}),
       48,
       [] {
         // The two stored entries end at 40 + 8 = 48, where the rows begin, although the result
         // carries all 256 entries. The top bytes 0xFF and 0x80 are dropped from the colours.
         return MakeTestDib(2, 1, 8, kBiRgb, {1, 0, 0, 0},
                            FullTable(256, U32s({0x112233, 0x445566})));
       }},
      {"4 bits top-down, three stored entries",
       Concat({Header({.width = 3, .height = -2, .bits = 4, .clrUsed = 3}),
               U32s({0x0000FF, 0x00FF00, 0xFF0000}),
               {0x01, 0x2F, 0, 0, 0x21, 0x0F, 0, 0}}),
       52,
       [] {
         // In 0x2F the high nibble is the third pixel and the low one lies past the width, so it
         // becomes 0x20; 0x0F becomes 0x00 likewise. The height stays negative and the rows keep
         // their order.
         return MakeTestDib(3, -2, 4, kBiRgb, {0x01, 0x20, 0, 0, 0x21, 0x00, 0, 0},
                            FullTable(16, U32s({0x0000FF, 0x00FF00, 0xFF0000})));
       }},
      {"16 bits 5-6-5, masks after a 40-byte header",
       Concat({Header({.width = 1, .height = 1, .bits = 16, .compression = kBiBitfields}),
               kMasks565,
               {0x1F, 0xF8, 0xAB, 0xCD}}),
       52,
       [] {
         // The masks occupy bytes 40 to 51. The one 16-bit pixel fills half of the 4-byte row, so
         // 0xAB and 0xCD are padding and are cleared.
         return MakeTestDib(1, 1, 16, kBiBitfields, {0x1F, 0xF8, 0, 0}, kMasks565);
       }},
      {"16 bits 5-5-5, masks inside a V4 header",
       Concat({Header({.size = 108,
                       .width = 2,
                       .height = 1,
                       .bits = 16,
                       .compression = kBiBitfields,
                       .insideMasks = kMasks555}),
               {0x00, 0x7C, 0xE0, 0x03}}),
       108,
       [] {
         // With the masks inside the header nothing stands between it and the rows, so they start
         // at 108. The result carries the masks after its own 40-byte header.
         return MakeTestDib(2, 1, 16, kBiBitfields, {0x00, 0x7C, 0xE0, 0x03}, kMasks555);
       }},
      {"32 bits 8-8-8 top-down, masks inside a V5 header",
       Concat({Header({.size = 124,
                       .width = 1,
                       .height = -2,
                       .bits = 32,
                       .compression = kBiBitfields,
                       .insideMasks = kMasks888}),
               {1, 2, 3, 0, 4, 5, 6, 0}}),
       124,
       [] {
         return MakeTestDib(1, -2, 32, kBiBitfields, {1, 2, 3, 0, 4, 5, 6, 0}, kMasks888);
       }},
      {"8 bits, V5 header and a short table",
       Concat({Header({.size = 124, .width = 1, .height = 1, .bits = 8, .clrUsed = 1}),
               U32s({0x00ABCDEF}),
               {0, 0, 0, 0}}),
       128,
       [] {
         // The table starts after the header's own size, not after 40 bytes: one entry at 124 puts
         // the rows at 128.
         return MakeTestDib(1, 1, 8, kBiRgb, {0, 0, 0, 0}, FullTable(256, U32s({0xABCDEF})));
       }},
      {"16 bits plain in a V4 header: its masks do not apply",
       Concat({Header({.size = 108, .width = 2, .height = 1, .bits = 16, .insideMasks = kMasks565}),
               {0xFF, 0x7F, 0x01, 0x00}}),
       108,
       [] {
         // Under BI_RGB the bytes at offset 40 have no meaning for the pixels, so the result stays
         // BI_RGB and carries no masks.
         return MakeTestDib(2, 1, 16, kBiRgb, {0xFF, 0x7F, 0x01, 0x00});
       }},
      {"24 bits with an advisory palette stepped over",
       Concat({Header({.width = 1, .height = 1, .bits = 24, .clrUsed = 2}),
               U32s({0x111111, 0x222222}),
               {9, 8, 7, 0xEE}}),
       48,
       [] {
         // The 8 palette bytes move the rows to 48 but are not carried over, since the result for
         // 24 bits has no table.
         return MakeTestDib(1, 1, 24, kBiRgb, {9, 8, 7, 0});
       }},
      {"32 bits plain, wrong biSizeImage and biClrImportant ignored",
       Concat({Header({.width = 1, .height = 1, .bits = 32, .sizeImage = 999, .clrImportant = 7}),
               {1, 2, 3, 4}}),
       40,
       [] {
         // The fourth byte belongs to a 32-bit pixel and is not padding, so the 4 survives.
         return MakeTestDib(1, 1, 32, kBiRgb, {1, 2, 3, 4});
       }},
      {"OS/2 1.x, 1 bit, 3-byte entries",
       Concat({CoreHeader(3, 2, 1), Triples(2), {0xBF, 0, 0, 0, 0x40, 0, 0, 0}}), 18,
       [] {
         // Two 3-byte entries end at 12 + 6 = 18. In the first row 0xBF is cut to 0xA0, while 0x40
         // has nothing set after its third bit and stays.
         return WithoutResolution(
             MakeTestDib(3, 2, 1, kBiRgb, {0xA0, 0, 0, 0, 0x40, 0, 0, 0}, Quads(2)));
       }},
      {"OS/2 1.x, 4 bits", Concat({CoreHeader(3, 1, 4), Triples(16), {0x9E, 0xFF, 0, 0}}), 60,
       [] {
         // The table is 16 * 3 = 48 bytes, so the rows start at 60. The third pixel is 15, a valid
         // index in a full table, and only the nibble after it is cleared.
         return WithoutResolution(MakeTestDib(3, 1, 4, kBiRgb, {0x9E, 0xF0, 0, 0}, Quads(16)));
       }},
      {"OS/2 1.x, 8 bits, 256 entries of 3 bytes",
       Concat({CoreHeader(2, 2, 8), Triples(256), {0xFF, 0x01, 0, 0, 0x80, 0x7F, 0, 0}}), 780,
       [] {
         // The header has no colour count, so the table is full: 12 + 768 = 780. Index 0xFF is
         // inside it and must not be turned into 0.
         return WithoutResolution(
             MakeTestDib(2, 2, 8, kBiRgb, {0xFF, 1, 0, 0, 0x80, 0x7F, 0, 0}, Quads(256)));
       }},
      {"OS/2 1.x, 24 bits", Concat({CoreHeader(1, 2, 24), {1, 2, 3, 0xEE, 4, 5, 6, 0xEE}}), 12,
       [] {
         return WithoutResolution(MakeTestDib(1, 2, 24, kBiRgb, {1, 2, 3, 0, 4, 5, 6, 0}));
       }},
      {"OS/2 2.x, 64 bytes, 8 bits, a short table of 4-byte entries, trailing fields ignored",
       Concat({Header({.size = 64,
                       .width = 2,
                       .height = -1,
                       .bits = 8,
                       .clrUsed = 3,
                       .insideMasks = U32s({0x00010001, 0x00000001, 0xFFFFFFFF, 7, 9, 11})}),
               Quads(3),
               {2, 0, 0xEE, 0xEE}}),
       76,
       [] {
         // The 24 bytes from offset 40 to 64 are filled with values other than zero to show that
         // they are not taken for masks or a table. Three entries follow, so the rows start at 64
         // + 12 = 76.
         return MakeTestDib(2, -1, 8, kBiRgb, {2, 0, 0, 0}, FullTable(256, Quads(3)));
       }},
      {"OS/2 2.x, 16 bytes, 4 bits: no compression, resolution or colour count",
       Concat({Header({.size = 16, .width = 2, .height = 1, .bits = 4}),
               Quads(16),
               {0xF1, 0x23, 0, 0}}),
       80,
       [] {
         // A missing colour count reads as zero and so means all 16 entries: 16 + 64 = 80. Both
         // pixels fit in the first byte, and 0x23 is padding.
         return WithoutResolution(MakeTestDib(2, 1, 4, kBiRgb, {0xF1, 0, 0, 0}, Quads(16)));
       }},
      {"OS/2 2.x, 24 bytes, 24 bits",
       Concat({Header({.size = 24, .width = 1, .height = 1, .bits = 24}), {7, 8, 9, 0}}), 24,
       [] {
         return WithoutResolution(MakeTestDib(1, 1, 24, kBiRgb, {7, 8, 9, 0}));
       }},
      {"16 bits 5-6-5, masks inside a 52-byte header",
       Concat({Header({.size = 52,
                       .width = 1,
                       .height = 1,
                       .bits = 16,
                       .compression = kBiBitfields,
                       .insideMasks = kMasks565}),
               {0x1F, 0xF8, 0, 0}}),
       52,
       [] {
         // The offset is the same 52 as for a 40-byte header followed by masks, but here the masks
         // are part of the header and must not be looked for a second time after it.
         return MakeTestDib(1, 1, 16, kBiBitfields, {0x1F, 0xF8, 0, 0}, kMasks565);
       }},
      {"32 bits, masks and an alpha mask inside a 56-byte header",
       Concat({Header({.size = 56,
                       .width = 1,
                       .height = 1,
                       .bits = 32,
                       .compression = kBiBitfields,
                       .insideMasks = Concat({kMasks888, U32s({0xFF000000})})}),
               {1, 2, 3, 0x80}}),
       56,
       [] {
         // Only the three colour masks reach the result. The pixel's top byte 0x80 is copied all
         // the same, because the mask is dropped and not the data.
         return MakeTestDib(1, 1, 32, kBiBitfields, {1, 2, 3, 0x80}, kMasks888);
       }},
      {"alpha bitfields, 32 bits, four masks after a 40-byte header",
       Concat({Header({.width = 1, .height = 1, .bits = 32, .compression = 6}),
               U32s({0xFF0000, 0xFF00, 0xFF, 0xFF000000}),
               {1, 2, 3, 0xFF}}),
       56,
       [] {
         // All four masks are stepped over, 40 + 16 = 56, and the result says kBiBitfields with
         // three masks.
         return MakeTestDib(1, 1, 32, kBiBitfields, {1, 2, 3, 0xFF}, kMasks888);
       }},
      {"alpha bitfields, 16 bits, the alpha mask after a 52-byte header",
       Concat({Header({.size = 52,
                       .width = 1,
                       .height = 1,
                       .bits = 16,
                       .compression = 6,
                       .insideMasks = kMasks555}),
               U32s({0x8000}),
               {0xFF, 0xFF, 0, 0}}),
       56,
       [] {
         // Only the fourth mask lies outside the header, so the rows start 4 bytes after it. Bit
         // 15 of the pixel 0xFFFF stays set although no colour mask covers it.
         return MakeTestDib(1, 1, 16, kBiBitfields, {0xFF, 0xFF, 0, 0}, kMasks555);
       }},
      {"alpha bitfields, 16 bits, four masks inside a V4 header",
       Concat({Header({.size = 108,
                       .width = 1,
                       .height = 1,
                       .bits = 16,
                       .compression = 6,
                       .insideMasks = Concat({kMasks555, U32s({0x8000})})}),
               {0x00, 0x80, 0, 0}}),
       108,
       [] {
         return MakeTestDib(1, 1, 16, kBiBitfields, {0x00, 0x80, 0, 0}, kMasks555);
       }},
      {"8 bits, indices past a table of two read as 0",
       Concat(
           {Header({.width = 4, .height = 1, .bits = 8, .clrUsed = 2}), Quads(2), {0, 1, 2, 0xFF}}),
       48,
       [] {
         // The table holds entries 0 and 1. Indices 2 and 0xFF lie past it and become 0, although
         // the completed table of 256 entries would have a black entry for them.
         return MakeTestDib(4, 1, 8, kBiRgb, {0, 1, 0, 0}, FullTable(256, Quads(2)));
       }},
      {"4 bits, indices past a table of two read as 0",
       Concat({Header({.width = 3, .height = 1, .bits = 4, .clrUsed = 2}),
               Quads(2),
               {0x12, 0x3F, 0, 0}}),
       48,
       [] {
         // In 0x12 the 1 is valid and the 2 is not, giving 0x10. In 0x3F the 3 is past the table
         // and the F is past the width, so both nibbles end as 0 for different reasons.
         return MakeTestDib(3, 1, 4, kBiRgb, {0x10, 0x00, 0, 0}, FullTable(16, Quads(2)));
       }},
      {"1 bit, a table of one",
       Concat(
           {Header({.width = 3, .height = 1, .bits = 1, .clrUsed = 1}), Quads(1), {0xE0, 0, 0, 0}}),
       44,
       [] {
         // With a single entry, index 1 is already past the table, so the three set bits of 0xE0
         // are all cleared.
         return MakeTestDib(3, 1, 1, kBiRgb, {0, 0, 0, 0}, FullTable(2, Quads(1)));
       }},
  };
}

// Blocks whose rows are a run-length stream, with the picture the stream paints.
std::vector<ReadableCase> RunLengthCases() {
  // These are kept apart from ReadableCases because a stream may end early and still be accepted,
  // and because the length of the stored rows differs from that of the decoded ones.
  return {
      {"RLE8, a short table, runs, an absolute run, end of line and of bitmap",
       Concat({Header({.width = 4, .height = 2, .bits = 8, .compression = kBiRle8, .clrUsed = 3}),
               Quads(3),
               {2, 1, 2, 2, 0, 0, 0, 3, 0, 1, 2, 0, 0, 1}}),
       52,
       [] {
         // 2,1 and 2,2 paint 1 1 2 2, and 0,0 ends the line. 0,3 announces three literal indices 0
         // 1 2 followed by a pad byte to an even length; 0,1 ends the bitmap. The fourth pixel of
         // the second line is not painted and stays 0.
         return MakeTestDib(4, 2, 8, kBiRgb, {1, 1, 2, 2, 0, 1, 2, 0}, FullTable(256, Quads(3)));
       }},
      {"RLE8, an index past the table, and end of bitmap leaving a line at 0",
       Concat({Header({.width = 2, .height = 2, .bits = 8, .compression = kBiRle8, .clrUsed = 2}),
               Quads(2),
               {1, 1, 1, 7, 0, 1}}),
       48,
       [] {
         // 1,1 paints index 1; 1,7 paints index 7, which lies past the two entries and becomes 0.
         // The bitmap then ends, so the second line keeps its zeros.
         return MakeTestDib(2, 2, 8, kBiRgb, {1, 0, 0, 0, 0, 0, 0, 0}, FullTable(256, Quads(2)));
       }},
      {"RLE4, alternating nibbles and a move",
       Concat({Header({.width = 5, .height = 3, .bits = 4, .compression = kBiRle4}),
               Quads(16),
               {3, 0x12, 0, 2, 1, 1, 2, 0x34, 0, 1}}),
       104,
       [] {
         // 3,0x12 paints 1 2 1. 0,2,1,1 moves one pixel right and one line up, from x 3 to x 4.
         // 2,0x34 then paints 3 in the last column and its second pixel falls outside the width of
         // 5. That 3 is the high nibble of the third byte of the second row.
         return MakeTestDib(5, 3, 4, kBiRgb, {0x12, 0x10, 0, 0, 0, 0, 0x30, 0, 0, 0, 0, 0},
                            Quads(16));
       }},
      {"RLE4 in a V5 header whose biSizeImage is too small",
       Concat({Header({.size = 124,
                       .width = 3,
                       .height = 1,
                       .bits = 4,
                       .compression = kBiRle4,
                       .sizeImage = 2,
                       .clrUsed = 2}),
               Quads(2),
               {0, 3, 0x01, 0x10, 0, 1}}),
       132,
       [] {
         // The stream is 6 bytes long while biSizeImage says 2. Stopping at 2 bytes would leave
         // the whole row zero, so the expected pixels 0 1 1 show that the field does not limit the
         // stream.
         return MakeTestDib(3, 1, 4, kBiRgb, {0x01, 0x10, 0, 0}, FullTable(16, Quads(2)));
       }},
      {"RLE8 in a 64-byte OS/2 2.x header",
       Concat({Header({.size = 64,
                       .width = 3,
                       .height = 1,
                       .bits = 8,
                       .compression = kBiRle8,
                       .clrUsed = 4}),
               Quads(4),
               {3, 3, 0, 1}}),
       80,
       [] {
         return MakeTestDib(3, 1, 8, kBiRgb, {3, 3, 3, 0}, FullTable(256, Quads(4)));
       }},
      {"RLE8 in a 20-byte OS/2 2.x header, the table full",
       Concat({Header({.size = 20, .width = 1, .height = 1, .bits = 8, .compression = kBiRle8}),
               Quads(256),
               {1, 0xFE, 0, 1}}),
       1044,
       [] {
         // The header ends right after the compression field, so the count is missing and the
         // table is full: 20 + 1024 = 1044. Index 0xFE is valid there.
         return WithoutResolution(MakeTestDib(1, 1, 8, kBiRgb, {0xFE, 0, 0, 0}, Quads(256)));
       }},
  };
}

// The name states the fault, and the block is otherwise meant to be readable. There is no expected
// result because refusal is the same for every case.
struct RefusedCase {
  const char* name;
  Bytes block;
};

// Each block is long enough for what its header claims, so only the named fault refuses it.
std::vector<RefusedCase> RefusedCases() {
  const Bytes rows64(64, 0);
  // tableBytes has to match the table the header calls for, such as 1024 for 8 bits and 64 for 4
  // bits; otherwise the block could be refused for being too short and the named fault would go
  // untested.
  const auto plain = [&](HeaderFields f, size_t tableBytes = 0) {
    return Concat({Header(f), Bytes(tableBytes, 0), rows64});
  };
  // Several numbers sit where narrow arithmetic would wrap. 65536 by 65536 pixels of 32 bits need
  // 2^34 bytes, which is 0 in 32 bits, and 0x40000000 entries of 4 bytes are 2^32, also 0. Among
  // the masks, 0xFC00 and 0x07E0 share bit 10, and 0x00F0F0 has a hole. Compression 3 and 4 appear
  // with the 64-byte header because they mean something else there than in the Windows headers.
  return {
      {"OS/2 1.x header with 16 bits", Concat({CoreHeader(1, 1, 16), rows64})},
      {"OS/2 1.x header with 2 bits", Concat({CoreHeader(1, 1, 2), Bytes(12, 0), rows64})},
      {"OS/2 1.x header of width 0", Concat({CoreHeader(0, 1, 24), rows64})},
      {"OS/2 1.x header of height 0", Concat({CoreHeader(1, 0, 24), rows64})},
      {"OS/2 1.x header with two planes", Concat({CoreHeader(1, 1, 24, 2), rows64})},
      {"OS/2 2.x Huffman 1D",
       plain({.size = 64, .width = 8, .height = 1, .bits = 1, .compression = 3}, 8)},
      {"OS/2 2.x RLE24",
       plain({.size = 64, .width = 1, .height = 1, .bits = 24, .compression = 4})},
      {"OS/2 2.x alpha bitfields",
       Concat({Header({.size = 64, .width = 1, .height = 1, .bits = 32, .compression = 6}),
               U32s({0xFF0000, 0xFF00, 0xFF, 0}), rows64})},
      {"header size 41", plain({.size = 41, .width = 1, .height = 1, .bits = 24})},
      {"header size 14", plain({.size = 14, .width = 1, .height = 1, .bits = 24})},
      {"header size 68", plain({.size = 68, .width = 1, .height = 1, .bits = 24})},
      {"top-down RLE8", plain({.width = 2, .height = -2, .bits = 8, .compression = kBiRle8}, 1024)},
      {"top-down RLE4", plain({.width = 2, .height = -2, .bits = 4, .compression = kBiRle4}, 64)},
      {"RLE8 on 4 bits", plain({.width = 2, .height = 2, .bits = 4, .compression = kBiRle8}, 64)},
      {"RLE4 on 8 bits", plain({.width = 2, .height = 2, .bits = 8, .compression = kBiRle4}, 1024)},
      {"RLE8 on 24 bits", plain({.width = 2, .height = 2, .bits = 24, .compression = kBiRle8})},
      {"JPEG", plain({.width = 2, .height = 2, .bits = 24, .compression = 4})},
      {"PNG", plain({.width = 2, .height = 2, .bits = 24, .compression = 5})},
      {"PNG with bit count 0", plain({.width = 2, .height = 2, .bits = 0, .compression = 5})},
      {"bitfields on 24 bits",
       Concat({Header({.width = 1, .height = 1, .bits = 24, .compression = kBiBitfields}),
               kMasks888, rows64})},
      {"bitfields on 8 bits",
       plain({.width = 1, .height = 1, .bits = 8, .compression = kBiBitfields}, 1024)},
      {"alpha bitfields on 24 bits",
       Concat({Header({.width = 1, .height = 1, .bits = 24, .compression = 6}),
               U32s({0xFF0000, 0xFF00, 0xFF, 0xFF000000}), rows64})},
      {"alpha bitfields with overlapping colour masks",
       Concat({Header({.width = 1, .height = 1, .bits = 32, .compression = 6}),
               U32s({0xFF0000, 0xFFFF00, 0xFF, 0xFF000000}), rows64})},
      {"64-bit alpha bitfields",
       Concat({Header({.width = 1, .height = 1, .bits = 64, .compression = 6}),
               U32s({0xFF0000, 0xFF00, 0xFF, 0xFF000000}), rows64})},
      {"zero planes", plain({.width = 1, .height = 1, .planes = 0, .bits = 24})},
      {"two planes", plain({.width = 1, .height = 1, .planes = 2, .bits = 24})},
      {"0 bits", plain({.width = 1, .height = 1, .bits = 0})},
      {"2 bits", plain({.width = 1, .height = 1, .bits = 2}, 16)},
      {"64 bits", plain({.width = 1, .height = 1, .bits = 64})},
      {"width 0", plain({.width = 0, .height = 1, .bits = 24})},
      {"negative width", plain({.width = -1, .height = 1, .bits = 24})},
      {"height 0", plain({.width = 1, .height = 0, .bits = 24})},
      {"height INT32_MIN", plain({.width = 1, .height = INT32_MIN, .bits = 24})},
      {"pixel array beyond the limit", plain({.width = 65536, .height = 65536, .bits = 32})},
      {"widest row times tallest height",
       plain({.width = INT32_MAX, .height = -INT32_MAX, .bits = 32})},
      {"rows claimed beyond the block", plain({.width = 64, .height = 64, .bits = 24})},
      {"three colours for 1 bit", plain({.width = 1, .height = 1, .bits = 1, .clrUsed = 3}, 12)},
      {"257 colours for 8 bits", plain({.width = 1, .height = 1, .bits = 8, .clrUsed = 257}, 1028)},
      {"biClrUsed past the block for 24 bits",
       plain({.width = 1, .height = 1, .bits = 24, .clrUsed = 0xFFFFFFFF})},
      {"biClrUsed past the block for 32 bits",
       plain({.width = 1, .height = 1, .bits = 32, .clrUsed = 0x40000000})},
      {"all masks zero",
       Concat({Header({.width = 1, .height = 1, .bits = 16, .compression = kBiBitfields}),
               U32s({0, 0, 0}), rows64})},
      {"overlapping masks",
       Concat({Header({.width = 1, .height = 1, .bits = 16, .compression = kBiBitfields}),
               U32s({0xFC00, 0x07E0, 0x001F}), rows64})},
      {"scattered mask",
       Concat({Header({.width = 1, .height = 1, .bits = 32, .compression = kBiBitfields}),
               U32s({0xFF0000, 0x00F0F0, 0x00000F}), rows64})},
      {"16-bit mask above bit 15",
       Concat({Header({.width = 1, .height = 1, .bits = 16, .compression = kBiBitfields}),
               U32s({0x1F0000, 0x07E0, 0x001F}), rows64})},
      {"mask filling all 32 bits",
       Concat({Header({.width = 1, .height = 1, .bits = 32, .compression = kBiBitfields}),
               U32s({0xFFFFFFFF, 0, 0}), rows64})},
      {"zero masks inside a V5 header",
       plain({.size = 124, .width = 1, .height = 1, .bits = 32, .compression = kBiBitfields})},
  };
}

PackedDib Sentinel() {
  // A block that is not empty and has a recognisable pixel, so a failed read that clears or
  // replaces its output is noticed.
  return MakeTestDib(1, 1, 24, kBiRgb, {0x5A, 0x5A, 0x5A, 0});
}

}  // namespace

// Checks each case twice: as a finished block, and through the parser alone, whose offsets and
// lengths the finished block does not show.
TEST(ReadExternalDib, NormalisesEachAcceptedVariant) {
  for (const ReadableCase& c : ReadableCases()) {
    SCOPED_TRACE(c.name);
    const PackedDib expected = c.expected();
    // Comparing against an empty expected block would prove nothing, so a mistake in building the
    // expectation stops the test here.
    ASSERT_FALSE(expected.empty());

    PackedDib out;
    ASSERT_TRUE(ReadExternalDib(c.block.data(), c.block.size(), out));
    EXPECT_EQ(BlockBytes(out), BlockBytes(expected));

    ExternalDibInfo info;
    ASSERT_TRUE(ParseExternalDib(c.block.data(), c.block.size(), info));
    DibLayout layout;
    ASSERT_TRUE(DibLayoutOf(expected, layout));
    // Everything before pixelOffset in a block of the program's format is its header with the
    // table or masks, which is exactly what headerAndTable promises to hold.
    EXPECT_EQ(info.headerAndTable, Bytes(expected.data(), expected.data() + layout.pixelOffset));
    EXPECT_EQ(info.rowsOffset, c.rowsOffset);
    EXPECT_EQ(info.rowsLength, layout.imageBytes);
  }
}

// Runs from the empty input up to one byte short, so it passes through cuts inside the header, the
// masks or table, and the rows. Even a missing padding byte of the last row counts as too short.
TEST(ReadExternalDib, RefusesEveryBlockCutShortOfItsRows) {
  for (const ReadableCase& c : ReadableCases()) {
    SCOPED_TRACE(c.name);
    for (size_t length = 0; length < c.block.size(); ++length) {
      SCOPED_TRACE(testing::Message() << "first " << length << " bytes");
      // A copy of exactly that length, so a read past its end is seen by the sanitizer.
      const Bytes cut(c.block.begin(), c.block.begin() + static_cast<ptrdiff_t>(length));
      ExternalDibInfo info;
      EXPECT_FALSE(ParseExternalDib(cut.data(), cut.size(), info));
    }
  }
}

// Plain rows have a length computed from the header, so a block that is larger than needed, here
// by 8 bytes, gives the same result.
TEST(ReadExternalDib, TrailingBytesAfterTheRowsAreIgnored) {
  const ReadableCase c = ReadableCases().front();
  Bytes longer = c.block;
  longer.insert(longer.end(), 8, 0x77);
  PackedDib out;
  ASSERT_TRUE(ReadExternalDib(longer.data(), longer.size(), out));
  EXPECT_EQ(BlockBytes(out), BlockBytes(c.expected()));
}

// Besides the refusal it checks that neither output was touched: the block keeps the sentinel's
// bytes and the info keeps the value set beforehand.
TEST(ReadExternalDib, RefusesBlocksOutsideTheModelAndLeavesTheOutputAlone) {
  const Bytes sentinel = BlockBytes(Sentinel());
  for (const RefusedCase& c : RefusedCases()) {
    SCOPED_TRACE(c.name);
    PackedDib out = Sentinel();
    EXPECT_FALSE(ReadExternalDib(c.block.data(), c.block.size(), out));
    EXPECT_EQ(BlockBytes(out), sentinel);

    ExternalDibInfo info;
    // An arbitrary value that differs from the default of 0, so a parser that resets or partly
    // fills `info` before refusing would be caught.
    info.rowsOffset = 77;
    EXPECT_FALSE(ParseExternalDib(c.block.data(), c.block.size(), info));
    EXPECT_EQ(info.rowsOffset, 77u);
    EXPECT_TRUE(info.headerAndTable.empty());
  }
  PackedDib out;
  // A null pointer with a size other than zero must be refused before any byte is read.
  EXPECT_FALSE(ReadExternalDib(nullptr, 100, out));
  EXPECT_TRUE(out.empty());
}

// The buffer starts as 0xCC, so any byte that CopyExternalRows skips, padding included, would show
// up in the comparison.
TEST(CopyExternalRows, WritesTheRowsOnceIntoAForeignBuffer) {
  const ReadableCase c = ReadableCases()[3];  // 4 bits top-down with garbage nibbles
  ExternalDibInfo info;
  ASSERT_TRUE(ParseExternalDib(c.block.data(), c.block.size(), info));
  // Stands in for a DIB section's pixel buffer, which arrives holding anything.
  Bytes section(info.rowsLength, 0xCC);
  CopyExternalRows(c.block.data(), info, section.data());
  EXPECT_EQ(section, DibPixelBytes(c.expected()));
}

// Follows the same two paths as the plain cases, but the parsed rows are the raw stream and only
// CopyExternalRows turns them into pixels.
TEST(ReadExternalDib, DecodesRunLengthBlocksIntoPlainRows) {
  for (const ReadableCase& c : RunLengthCases()) {
    SCOPED_TRACE(c.name);
    const PackedDib expected = c.expected();
    ASSERT_FALSE(expected.empty());

    PackedDib out;
    ASSERT_TRUE(ReadExternalDib(c.block.data(), c.block.size(), out));
    EXPECT_EQ(BlockBytes(out), BlockBytes(expected));

    ExternalDibInfo info;
    ASSERT_TRUE(ParseExternalDib(c.block.data(), c.block.size(), info));
    EXPECT_EQ(info.rowsOffset, c.rowsOffset);
    // The stream has no length of its own that the parser relies on, so it claims all bytes up to
    // the end of the block, not layout.imageBytes as plain rows do.
    EXPECT_EQ(info.rowsLength, c.block.size() - c.rowsOffset);
    // Offset 16 is the compression field. Every header in this list is at least 20 bytes long, so
    // the field is present.
    EXPECT_EQ(info.rowsEncoding, LoadU32(c.block.data() + 16));
    // The rows go straight into a foreign buffer, which arrives holding anything.
    Bytes section(info.layout.imageBytes, 0xCC);
    // The buffer is sized from the layout because the stream's length says nothing about the
    // picture: the first case stores 14 bytes and decodes to 8.
    CopyExternalRows(c.block.data(), info, section.data());
    EXPECT_EQ(section, DibPixelBytes(expected));
  }
}

// A cut inside the header or table is refused, but from rowsOffset on each length is accepted,
// even with no stream byte at all.
TEST(ReadExternalDib, RunLengthBlocksCutInsideTheirStreamKeepWhatWasPainted) {
  for (const ReadableCase& c : RunLengthCases()) {
    SCOPED_TRACE(c.name);
    const PackedDib expected = c.expected();
    const Bytes expectedRows = DibPixelBytes(expected);
    DibLayout layout;
    ASSERT_TRUE(DibLayoutOf(expected, layout));
    for (size_t length = 0; length < c.block.size(); ++length) {
      SCOPED_TRACE(testing::Message() << "first " << length << " bytes");
      const Bytes cut(c.block.begin(), c.block.begin() + static_cast<ptrdiff_t>(length));
      PackedDib out;
      if (length < c.rowsOffset) {
        EXPECT_FALSE(ReadExternalDib(cut.data(), cut.size(), out)) << "header or table cut";
        continue;
      }
      ASSERT_TRUE(ReadExternalDib(cut.data(), cut.size(), out));
      // The size follows from the header alone, so it must not shrink with the stream. This also
      // makes the indexing into expectedRows below valid.
      ASSERT_EQ(out.size(), expected.size());
      EXPECT_EQ(Bytes(out.data(), out.data() + layout.pixelOffset),
                Bytes(expected.data(), expected.data() + layout.pixelOffset));
      const Bytes rows = DibPixelBytes(out);
      for (size_t i = 0; i < rows.size(); ++i) {
        // Pixels share bytes at 4 bits, so each nibble is either painted or left at 0.
        for (const uint8_t part : {uint8_t{0xF0}, uint8_t{0x0F}}) {
          const int got = rows[i] & part;
          // A nibble of 0 passes, as it may not have been painted before the cut. Any other value
          // must already be the final one; a wrong colour or a pixel in the wrong place fails
          // here.
          if (got != 0) {
            EXPECT_EQ(got, expectedRows[i] & part) << "byte " << i;
          }
        }
      }
    }
  }
}

namespace {

// Puts a file header before a block without checking the block, so broken and cut ones can be
// wrapped too. The offset is given by the caller and may disagree with where the rows really are.
Bytes BmpFile(const Bytes& dib, uint32_t bfOffBits) {
  Bytes file(kBmpFileHeaderSize, 0);
  MakeBmpFileHeader(file.data(), dib.size(), 0);
  // bfOffBits stands at offset 10 of the file header; this replaces whatever MakeBmpFileHeader
  // stored there with the value under test.
  StoreU32(file.data() + 10, bfOffBits);
  file.insert(file.end(), dib.begin(), dib.end());
  return file;
}

}  // namespace

// Encodes blocks with DibEncodeBmpFile and expects the same bytes back. That works only because
// the pictures already have zeros after the last pixel of each row, as the reader clears those
// bits.
TEST(ReadBmpFile, ReadsBackWhatTheProgramWrites) {
  const PackedDib pictures[] = {
      MakeTestDib(3, 2, 4, kBiRgb, {0x12, 0x30, 0, 0, 0x45, 0x60, 0, 0},
                  FullTable(16, U32s({0x010203, 0x040506}))),
      MakeTestDib(2, -2, 16, kBiBitfields, {1, 2, 3, 4, 5, 6, 7, 8}, kMasks565),
      MakeTestDib(5, 1, 24, kBiRgb, Concat({Bytes(15, 0x42), {0}})),
  };
  for (const PackedDib& picture : pictures) {
    SCOPED_TRACE(testing::Message() << "bits " << LoadU16(picture.data() + 14));
    Bytes file;
    ASSERT_TRUE(DibEncodeBmpFile(picture, file));
    PackedDib out;
    ASSERT_TRUE(ReadBmpFile(file.data(), file.size(), out));
    EXPECT_EQ(BlockBytes(out), BlockBytes(picture));
  }
}

// Offsets count from the start of the file, so rows right after a 40-byte header lie at 14 + 40 =
// 54. Six decoy bytes move them to 60, and reading at 54 there would return the decoy values.
TEST(ReadBmpFile, LocatesTheRowsFromTheFileHeader) {
  const Bytes header = Header({.width = 1, .height = 1, .bits = 24});
  const Bytes rows = {7, 8, 9, 0};
  const PackedDib expected = MakeTestDib(1, 1, 24, kBiRgb, {7, 8, 9, 0});
  const Bytes decoy = {0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6};
  struct Case {
    const char* name;
    Bytes file;
    size_t rowsOffset;
  };
  // Offsets 0, 30 and 5000 all fall back to 54. In the last case the header ends at 14 + 124 = 138
  // and a second copy of the masks takes 12 bytes, so only the file's offset of 150 leads to the
  // pixels.
  const Case cases[] = {
      {"offset right after the header", BmpFile(Concat({header, rows}), 54), 54},
      {"a gap before the rows", BmpFile(Concat({header, decoy, rows}), 60), 60},
      {"offset 0 taken as broken", BmpFile(Concat({header, rows}), 0), 54},
      {"offset into the header taken as broken", BmpFile(Concat({header, rows}), 30), 54},
      {"offset past the end taken as broken", BmpFile(Concat({header, rows}), 5000), 54},
      {"V5 header with the masks written twice",
       BmpFile(Concat({Header({.size = 124,
                               .width = 1,
                               .height = 1,
                               .bits = 32,
                               .compression = kBiBitfields,
                               .insideMasks = kMasks888}),
                       kMasks888,
                       {7, 8, 9, 0}}),
               150),
       150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExternalDibInfo info;
    ASSERT_TRUE(ParseBmpFile(c.file.data(), c.file.size(), info));
    EXPECT_EQ(info.rowsOffset, c.rowsOffset);
    PackedDib out;
    ASSERT_TRUE(ReadBmpFile(c.file.data(), c.file.size(), out));
    // Only the pixel bytes are compared, since the 32-bit case has another header but stores the
    // same four bytes. The full block is checked for the plain file after the loop.
    EXPECT_EQ(DibPixelBytes(out), rows);
  }
  const Bytes plain = BmpFile(Concat({header, rows}), 54);
  PackedDib out;
  ASSERT_TRUE(ReadBmpFile(plain.data(), plain.size(), out));
  EXPECT_EQ(BlockBytes(out), BlockBytes(expected));
}

// As with clipboard blocks, a refused file must leave the output as it was.
TEST(ReadBmpFile, RefusesBrokenFiles) {
  const Bytes dib = Concat({Header({.width = 1, .height = 2, .bits = 24}), Bytes(8, 1)});
  Bytes wrongSignature = BmpFile(dib, 54);
  wrongSignature[1] = 'A';
  struct Case {
    const char* name;
    Bytes file;
  };
  // In the gap case the file is 66 bytes long and offset 60 leaves 6 of the 8 row bytes. The
  // offset is within the file, so it is followed and the file refused, although 8 bytes would fit
  // at 54. The OS/2 file holds 300 of the 768 table bytes, and its offset of 0 gives no reason to
  // expect a shorter table.
  const Case cases[] = {
      {"not BM", wrongSignature},
      {"shorter than the file header", Bytes{'B', 'M', 0, 0}},
      {"file header only", BmpFile({}, 14)},
      {"rows after the gap run past the end", BmpFile(Concat({dib, Bytes(4, 0)}), 60)},
      {"last row cut short", BmpFile(Bytes(dib.begin(), dib.end() - 1), 54)},
      {"top-down RLE8 file",
       BmpFile(Concat({Header({.width = 1, .height = -1, .bits = 8, .compression = kBiRle8}),
                       Bytes(1024 + 4, 0)}),
               1078)},
      {"OS/2 1.x file cut inside its table",
       BmpFile(Concat({CoreHeader(1, 1, 8), Triples(100)}), 0)},
  };
  const Bytes sentinel = BlockBytes(Sentinel());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PackedDib out = Sentinel();
    EXPECT_FALSE(ReadBmpFile(c.file.data(), c.file.size(), out));
    EXPECT_EQ(BlockBytes(out), sentinel);
  }
}

// For files the offset has a second use beyond finding the rows: when the header carries no colour
// count, it also tells where a shortened table ends.
TEST(ReadBmpFile, ReadsRunLengthAndOs2FilesWhereTheFileHeaderPutsTheRows) {
  struct Case {
    const char* name;
    Bytes file;
    PackedDib (*expected)();
  };
  const Bytes rle8 =
      Concat({Header({.width = 3, .height = 2, .bits = 8, .compression = kBiRle8, .clrUsed = 2}),
              Quads(2)});
  // The 12-byte header cannot say that only two entries follow, so the cases built on this rely on
  // bfOffBits to mark the end of the table.
  const Bytes core8 = Concat({CoreHeader(4, 1, 8), Triples(2)});
  const Case cases[] = {
      {"RLE8 stream after a gap",
       BmpFile(Concat({rle8, {0xD1, 0xD2, 0xD3, 0xD4}, {3, 1, 0, 0, 2, 1, 0, 1}}), 14 + 48 + 4),
       [] {
         // The table ends at 14 + 48 = 62 and the stream starts at 66. It paints 1 1 1, ends the
         // line, paints 1 1 and ends the bitmap, leaving the last pixel of the second line at 0.
         return MakeTestDib(3, 2, 8, kBiRgb, {1, 1, 1, 0, 1, 1, 0, 0}, FullTable(256, Quads(2)));
       }},
      {"RLE8 with bfOffBits 0 taken as broken", BmpFile(Concat({rle8, {3, 1, 0, 1}}), 0),
       [] {
         // The stream is found at 62, right after the two entries that biClrUsed announces, and
         // ends after its first line.
         return MakeTestDib(3, 2, 8, kBiRgb, {1, 1, 1, 0, 0, 0, 0, 0}, FullTable(256, Quads(2)));
       }},
      {"RLE8 stream missing altogether", BmpFile(rle8, 14 + 48),
       [] { return MakeTestDib(3, 2, 8, kBiRgb, {}, FullTable(256, Quads(2))); }},
      {"OS/2 1.x table cut short by bfOffBits; an index past it reads as 0",
       BmpFile(Concat({core8, {0, 1, 2, 0xFF}}), 14 + 12 + 6),
       [] {
         // The offset 32 leaves 6 bytes after the 26 bytes of headers, which is two entries.
         // Indices 2 and 0xFF are past them and read as 0.
         return WithoutResolution(
             MakeTestDib(4, 1, 8, kBiRgb, {0, 1, 0, 0}, FullTable(256, Quads(2))));
       }},
      {"OS/2 1.x table cut inside its second entry",
       BmpFile(Concat({core8, {0xEE}, {0, 1, 2, 0xFF}}), 14 + 12 + 7),
       [] {
         // Seven bytes hold two whole entries, and the odd byte 0xEE does not count as a third.
         // The rows still start where the offset says, at 33.
         return WithoutResolution(
             MakeTestDib(4, 1, 8, kBiRgb, {0, 1, 0, 0}, FullTable(256, Quads(2))));
       }},
      {"OS/2 1.x offset short of one entry taken as broken: the full table is read",
       BmpFile(Concat({CoreHeader(4, 1, 8), Triples(256), {0, 1, 2, 0xFF}}), 14 + 12 + 2),
       [] {
         // Two bytes cannot hold even one 3-byte entry, so the offset is not believed. The table
         // is read in full and the rows follow at 26 + 768 = 794, where indices 2 and 0xFF are
         // valid.
         return WithoutResolution(MakeTestDib(4, 1, 8, kBiRgb, {0, 1, 2, 0xFF}, Quads(256)));
       }},
      {"OS/2 1.x offset 0 taken as broken",
       BmpFile(Concat({CoreHeader(4, 1, 8), Triples(256), {0, 1, 2, 0xFF}}), 0),
       [] {
         return WithoutResolution(MakeTestDib(4, 1, 8, kBiRgb, {0, 1, 2, 0xFF}, Quads(256)));
       }},
      {"OS/2 2.x table without a count, cut short by bfOffBits",
       BmpFile(Concat({Header({.size = 32, .width = 2, .height = 1, .bits = 4}),
                       Quads(3),
                       {0x2A, 0, 0, 0}}),
               14 + 32 + 12),
       [] {
         // The 32-byte header ends just before the colour count but includes the resolution, so
         // that is kept. The 12 bytes up to the offset make three entries; in 0x2A the 2 is valid
         // and the 10 becomes 0.
         return MakeTestDib(2, 1, 4, kBiRgb, {0x20, 0, 0, 0}, FullTable(16, Quads(3)));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PackedDib out;
    ASSERT_TRUE(ReadBmpFile(c.file.data(), c.file.size(), out));
    EXPECT_EQ(BlockBytes(out), BlockBytes(c.expected()));
  }
}
