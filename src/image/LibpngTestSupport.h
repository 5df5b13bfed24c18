/*
 * Wraps libpng in two calls that work wholly in memory: one decodes a PNG byte vector into a
 * LibpngImage, the other encodes a LibpngImage into PNG bytes. The small callbacks move bytes
 * between libpng and those vectors through its io pointer. Any libpng error jumps back to the
 * setjmp point of the running call, which frees the libpng structs and reports failure as false or
 * as an empty vector.
 */
#pragma once
// Test-only: libpng as the independent PNG reader and writer the codec is checked against.
// Linked into the native test suite only, never into the program.

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <vector>

struct LibpngImage {
  uint32_t width = 0;
  uint32_t height = 0;
  int bitDepth = 0;
  int colorType = 0;
  int interlace = 0;
  std::vector<uint8_t> palette;            // red, green, blue per entry
  std::vector<uint8_t> trns;               // the tRNS chunk's bytes as libpng hands them out
  std::vector<std::vector<uint8_t>> rows;  // samples as stored, top row first, de-interlaced
};

namespace libpng_support {

// Read position in a file held by the caller. `at` never exceeds `size`, so `size - at` cannot
// wrap.
struct Reader {
  const uint8_t* data;
  size_t size;
  size_t at;
};

// libpng expects exactly `count` bytes or an error. png_error does not return: it jumps to the
// setjmp in DecodeWithLibpng, so a truncated file ends as a plain false.
inline void ReadBytes(png_structp png, png_bytep out, png_size_t count) {
  auto* r = static_cast<Reader*>(png_get_io_ptr(png));
  if (count > r->size - r->at) png_error(png, "read past the end");
  std::memcpy(out, r->data + r->at, count);
  r->at += count;
}

inline void WriteBytes(png_structp png, png_bytep data, png_size_t count) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + count);
}

// Given a null flush function, libpng would fall back to its stdio one and treat the vector behind
// the io pointer as a FILE.
inline void Flush(png_structp) {}

// Takes warnings only, which libpng would otherwise print to stderr; errors still go to its own
// handler.
inline void Silent(png_structp, png_const_charp) {}

}  // namespace libpng_support

// Decodes with libpng, keeping samples as stored (no expansion). False on any libpng error.
inline bool DecodeWithLibpng(const std::vector<uint8_t>& file, LibpngImage& image) {
  png_structp png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, libpng_support::Silent);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  libpng_support::Reader reader{file.data(), file.size(), 0};
  // Declared before setjmp, so a jump out of png_read_image skips no destructor.
  std::vector<png_bytep> pointers;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, &reader, libpng_support::ReadBytes);
  png_read_info(png, info);
  image.width = png_get_image_width(png, info);
  image.height = png_get_image_height(png, info);
  image.bitDepth = png_get_bit_depth(png, info);
  image.colorType = png_get_color_type(png, info);
  image.interlace = png_get_interlace_type(png, info);
  png_colorp palette = nullptr;
  int entries = 0;
  // Entries are appended, so `image` must arrive with an empty palette.
  if (png_get_PLTE(png, info, &palette, &entries) != 0) {
    for (int i = 0; i < entries; ++i) {
      image.palette.insert(image.palette.end(),
                           {palette[i].red, palette[i].green, palette[i].blue});
    }
  }
  // Has to come before png_read_update_info, so that png_read_image merges the passes of an
  // interlaced file into full rows.
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  // Packed size with no expansion: 3 pixels of 4 bits take 2 bytes.
  const size_t rowBytes = png_get_rowbytes(png, info);
  image.rows.assign(image.height, std::vector<uint8_t>(rowBytes));
  for (auto& row : image.rows) pointers.push_back(row.data());
  png_read_image(png, pointers.data());
  // Reads on to the end chunk, so a file cut off after its pixels fails too.
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

// Encodes rows of samples (top row first, each as libpng stores it) with libpng.
inline std::vector<uint8_t> EncodeWithLibpng(const LibpngImage& image) {
  std::vector<uint8_t> out;
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, libpng_support::Silent);
  if (png == nullptr) return out;
  png_infop info = png_create_info_struct(png);
  std::vector<png_color> palette;
  std::vector<png_bytep> pointers;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    // Drops the bytes written before the error, so a failure never hands out half a file.
    out.clear();
    return out;
  }
  png_set_write_fn(png, &out, libpng_support::WriteBytes, libpng_support::Flush);
  png_set_IHDR(png, info, image.width, image.height, image.bitDepth, image.colorType,
               image.interlace, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Takes whole triples only: 7 bytes give 2 entries, and an empty palette gives none.
  for (size_t i = 0; i + 2 < image.palette.size(); i += 3) {
    palette.push_back({image.palette[i], image.palette[i + 1], image.palette[i + 2]});
  }
  if (!palette.empty()) png_set_PLTE(png, info, palette.data(), int(palette.size()));
  if (!image.trns.empty()) {
    if (image.colorType == PNG_COLOR_TYPE_PALETTE) {
      png_set_tRNS(png, info, image.trns.data(), int(image.trns.size()), nullptr);
    } else {
      // Outside palette images tRNS names one transparent colour, 2 bytes a sample with the high
      // byte first: 0x01, 0x02 is 258. Grey needs 2 bytes in `trns`, the other branch 6.
      png_color_16 colour{};
      auto at = [&](size_t i) { return png_uint_16((image.trns[i] << 8) | image.trns[i + 1]); };
      if (image.colorType == PNG_COLOR_TYPE_GRAY) {
        colour.gray = at(0);
      } else {
        colour.red = at(0);
        colour.green = at(2);
        colour.blue = at(4);
      }
      png_set_tRNS(png, info, nullptr, 0, &colour);
    }
  }
  png_write_info(png, info);
  // There must be `height` rows of full length, as libpng reads that many. The cast only satisfies
  // the signature: libpng copies each row before working on it.
  for (const auto& row : image.rows) pointers.push_back(const_cast<png_bytep>(row.data()));
  png_set_interlace_handling(png);
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}
