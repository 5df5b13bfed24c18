#pragma once
// Test-only: PNG files put together chunk by chunk, to make well-formed and broken files alike.

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "image/PngEncode.h"

namespace png_test {

inline void PutU32Be(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

// One chunk with its length and a correct CRC.
inline std::vector<uint8_t> Chunk(const std::string& type, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> out;
  // Reserved up front, which also keeps GCC 12 from warning (-Wstringop-overflow) about the
  // growth of an empty vector, a false alarm.
  out.reserve(data.size() + type.size() + 8);
  PutU32Be(out, uint32_t(data.size()));
  for (const char c : type) out.push_back(uint8_t(c));
  out.insert(out.end(), data.begin(), data.end());
  PutU32Be(out, PngCrc(0, out.data() + 4, data.size() + 4));
  return out;
}

inline std::vector<uint8_t> Ihdr(uint32_t width, uint32_t height, uint8_t depth, uint8_t colorType,
                                 uint8_t interlace = 0) {
  std::vector<uint8_t> data;
  PutU32Be(data, width);
  PutU32Be(data, height);
  data.insert(data.end(), {depth, colorType, 0, 0, interlace});
  return Chunk("IHDR", data);
}

// The zlib stream of `raw`.
inline std::vector<uint8_t> Deflated(const std::vector<uint8_t>& raw) {
  uLongf size = compressBound(uLong(raw.size()));
  std::vector<uint8_t> out(size);
  compress2(out.data(), &size, raw.data(), uLong(raw.size()), 9);
  out.resize(size);
  return out;
}

inline std::vector<uint8_t> Idat(const std::vector<uint8_t>& raw) {
  return Chunk("IDAT", Deflated(raw));
}

inline std::vector<uint8_t> Iend() {
  return Chunk("IEND", {});
}

// The signature followed by the chunks.
inline std::vector<uint8_t> File(const std::vector<std::vector<uint8_t>>& chunks) {
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  for (const auto& c : chunks) out.insert(out.end(), c.begin(), c.end());
  return out;
}

}  // namespace png_test
