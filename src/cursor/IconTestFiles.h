#pragma once
// Test support: the bytes of small icon, cursor and animated-cursor files, built from pictures
// whose every pixel the tests know, so the system's loaders read exactly what a test expects.

#include <cstdint>
#include <vector>

#include "cursor/IconFrame.h"
#include "image/Bytes.h"

namespace icon_test_files {

using Bytes = std::vector<uint8_t>;

// Not a colour: the pixel lets the background through.
constexpr uint32_t kTransparent = 0xFFFFFFFF;

// A 32 x 32 picture: colours (0x00BBGGRR) and transparent pixels. Icon and cursor files of
// 16 colours hold at most 15 of them exactly (see IconFrame.h).
struct Picture {
  std::array<uint32_t, kIconFramePixels> pixels;

  Picture() { pixels.fill(kTransparent); }
  void Fill(int left, int top, int right, int bottom, uint32_t colour) {
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) pixels[size_t(y * 32 + x)] = colour;
    }
  }
  uint32_t At(int x, int y) const { return pixels[size_t(y * 32 + x)]; }
  // What the picture shows over a plain background.
  uint32_t Over(int x, int y, uint32_t background) const {
    return At(x, y) == kTransparent ? background : At(x, y);
  }
};

// A square of `colour` with a corner of `edge` beside it, different for every argument pair.
inline Picture Marked(uint32_t colour, uint32_t edge) {
  Picture p;
  p.Fill(4, 4, 20, 20, colour);
  p.Fill(20, 4, 24, 8, edge);
  p.Fill(0, 28, 32, 32, edge);
  return p;
}

inline Bytes IconFile(const Picture& picture) {
  IconRendering onWhite{};
  IconRendering onBlack{};
  for (size_t i = 0; i < kIconFramePixels; ++i) {
    const bool clear = picture.pixels[i] == kTransparent;
    onWhite[i] = clear ? 0xFFFFFF : picture.pixels[i];
    onBlack[i] = clear ? 0x000000 : picture.pixels[i];
  }
  const IconFrameFile file = BuildIconFrameFile(onWhite, onBlack);
  return Bytes(file.begin(), file.end());
}

// The same image as a cursor with its hot spot at (hotX, hotY).
inline Bytes CursorFile(const Picture& picture, uint16_t hotX, uint16_t hotY) {
  Bytes file = IconFile(picture);
  StoreU16(file.data() + 2, 2);  // a cursor
  StoreU16(file.data() + 10, hotX);
  StoreU16(file.data() + 12, hotY);
  return file;
}

// A cursor of 24 bits a pixel, so the picture may hold any number of colours.
inline Bytes TrueColourCursorFile(const Picture& picture, uint16_t hotX, uint16_t hotY) {
  constexpr size_t kImageOffset = 22;
  constexpr size_t kColourBytes = 32 * 32 * 3;
  constexpr size_t kImageBytes = 40 + kColourBytes + 32 * 4;
  Bytes file(kImageOffset + kImageBytes, 0);
  uint8_t* d = file.data();
  StoreU16(d + 2, 2);  // a cursor
  StoreU16(d + 4, 1);
  d[6] = 32;
  d[7] = 32;
  StoreU16(d + 10, hotX);
  StoreU16(d + 12, hotY);
  StoreU32(d + 14, static_cast<uint32_t>(kImageBytes));
  StoreU32(d + 18, static_cast<uint32_t>(kImageOffset));
  uint8_t* header = d + kImageOffset;
  StoreU32(header, 40);
  StoreU32(header + 4, 32);
  StoreU32(header + 8, 64);  // colour rows and mask rows
  StoreU16(header + 12, 1);
  StoreU16(header + 14, 24);
  uint8_t* colours = header + 40;
  uint8_t* mask = colours + kColourBytes;
  for (int y = 0; y < 32; ++y) {
    const size_t row = size_t(31 - y);  // bottom row first
    for (int x = 0; x < 32; ++x) {
      const uint32_t colour = picture.At(x, y);
      uint8_t* pixel = colours + row * 96 + size_t(x) * 3;
      if (colour == kTransparent) {
        mask[row * 4 + size_t(x / 8)] |= static_cast<uint8_t>(0x80u >> (x % 8));
        continue;
      }
      pixel[0] = static_cast<uint8_t>(colour >> 16);  // blue
      pixel[1] = static_cast<uint8_t>(colour >> 8);
      pixel[2] = static_cast<uint8_t>(colour);
    }
  }
  return file;
}

// Makes pixel (x, y) of an icon or cursor file invert the screen: its mask bit is set while its
// colour stays. Only meaningful for a pixel drawn in white.
inline void MakeInverting(Bytes& file, int x, int y) {
  file[638 + size_t(31 - y) * 4 + size_t(x / 8)] |= static_cast<uint8_t>(0x80u >> (x % 8));
}

inline void AppendU32(Bytes& out, uint32_t value) {
  out.resize(out.size() + 4);
  StoreU32(out.data() + out.size() - 4, value);
}
inline void AppendTag(Bytes& out, const char (&tag)[5]) { out.insert(out.end(), tag, tag + 4); }
inline void AppendChunk(Bytes& out, const char (&tag)[5], const Bytes& body) {
  AppendTag(out, tag);
  AppendU32(out, static_cast<uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  if (body.size() % 2 != 0) out.push_back(0);
}

// An animated cursor: the frames (each an icon or cursor file), shown in frame order, or in
// the order `sequence` gives when it is not empty.
inline Bytes AnimatedCursorFile(const std::vector<Bytes>& frames,
                                const std::vector<uint32_t>& sequence = {}) {
  constexpr uint32_t kFramesAreIcons = 1;
  constexpr uint32_t kHasSequence = 2;
  Bytes header;
  AppendU32(header, 36);  // header size
  AppendU32(header, static_cast<uint32_t>(frames.size()));
  AppendU32(header, static_cast<uint32_t>(sequence.empty() ? frames.size() : sequence.size()));
  for (int i = 0; i < 4; ++i) AppendU32(header, 0);  // width, height, bits, planes: from frames
  AppendU32(header, 10);                             // display rate in 1/60 s
  AppendU32(header, kFramesAreIcons | (sequence.empty() ? 0 : kHasSequence));

  Bytes list;
  AppendTag(list, "fram");
  for (const Bytes& frame : frames) AppendChunk(list, "icon", frame);

  Bytes body;
  AppendTag(body, "ACON");
  AppendChunk(body, "anih", header);
  if (!sequence.empty()) {
    Bytes order;
    for (uint32_t step : sequence) AppendU32(order, step);
    AppendChunk(body, "seq ", order);
  }
  AppendChunk(body, "LIST", list);

  Bytes file;
  AppendChunk(file, "RIFF", body);
  return file;
}

}  // namespace icon_test_files
