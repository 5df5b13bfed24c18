#include "VipsPeers.h"

#if defined(ZEPHIC_BENCH_VIPS)

#include <vips/vips.h>

#include <cstdlib>
#include <functional>
#include <map>

namespace {

// One operation: from the wrapped source to a new image, which Run writes to memory.
using Operation = std::function<int(VipsImage* in, VipsImage** out)>;

bool StartVips() {
  static const bool started = [] {
    setenv("VIPS_CONCURRENCY", "1", 1);
    if (VIPS_INIT("zephic_bench") != 0) return false;
    vips_concurrency_set(1);
    // Repeating an operation on the same image would otherwise be answered from the cache.
    vips_cache_set_max(0);
    vips_cache_set_max_mem(0);
    return true;
  }();
  return started;
}

class Peer : public VipsPeer {
 public:
  Peer(VipsImage* in, Operation op) : in_(in), op_(std::move(op)) {}
  ~Peer() override { g_object_unref(in_); }

  bool Run() override {
    VipsImage* out = nullptr;
    if (op_(in_, &out) != 0) return false;
    size_t bytes = 0;
    void* pixels = vips_image_write_to_memory(out, &bytes);
    g_object_unref(out);
    if (pixels == nullptr) return false;
    g_free(pixels);
    return true;
  }

 private:
  VipsImage* in_;
  Operation op_;
};

// The operations, each on an image of the source's bands (3 for 24 bits, 4 for 32, 1 for 8).
int Rot(VipsImage* in, VipsImage** out, VipsAngle angle) {
  return vips_rot(in, out, angle, nullptr);
}

// (blue + green + red) / 3, as our greyscale, in every band.
int Greyscale(VipsImage* in, VipsImage** out) {
  VipsImage* mean = nullptr;
  if (vips_bandmean(in, &mean, nullptr) != 0) return -1;
  VipsImage* bands[3] = {mean, mean, mean};
  const int result = vips_bandjoin(bands, out, 3, nullptr);
  g_object_unref(mean);
  return result;
}

// White where the channel sum reaches 383, as 0 or 255 bytes (libvips does not pack bits in
// memory).
int Threshold(VipsImage* in, VipsImage** out) {
  VipsImage* sum = nullptr;
  if (vips_bandmean(in, &sum, nullptr) != 0) return -1;
  const int result = vips_moreeq_const1(sum, out, 383.0 / 3, nullptr);
  g_object_unref(sum);
  return result;
}

// The 5-5-5 word: red >> 3 << 10 | green >> 3 << 5 | blue >> 3, as 16-bit pixels.
int To555(VipsImage* in, VipsImage** out) {
  VipsImage* top = nullptr;
  if (vips_rshift_const1(in, &top, 3, nullptr) != 0) return -1;
  double shifts[3] = {0, 5, 10};  // blue, green, red
  VipsImage* placed = nullptr;
  int result = vips_lshift_const(top, &placed, shifts, 3, nullptr);
  g_object_unref(top);
  if (result != 0) return -1;
  VipsImage* word = nullptr;
  result = vips_bandbool(placed, &word, VIPS_OPERATION_BOOLEAN_OR, nullptr);
  g_object_unref(placed);
  if (result != 0) return -1;
  result = vips_cast(word, out, VIPS_FORMAT_USHORT, nullptr);
  g_object_unref(word);
  return result;
}

const std::map<std::string, Operation>& Operations() {
  static const std::map<std::string, Operation> ops = {
      {"rotate 90 24", [](VipsImage* i, VipsImage** o) { return Rot(i, o, VIPS_ANGLE_D270); }},
      {"rotate -90 24", [](VipsImage* i, VipsImage** o) { return Rot(i, o, VIPS_ANGLE_D90); }},
      {"rotate 180 24", [](VipsImage* i, VipsImage** o) { return Rot(i, o, VIPS_ANGLE_D180); }},
      {"rotate 90 32", [](VipsImage* i, VipsImage** o) { return Rot(i, o, VIPS_ANGLE_D270); }},
      {"rotate -90 32", [](VipsImage* i, VipsImage** o) { return Rot(i, o, VIPS_ANGLE_D90); }},
      {"rotate -90 8", [](VipsImage* i, VipsImage** o) { return Rot(i, o, VIPS_ANGLE_D90); }},
      {"mirror 24",
       [](VipsImage* i, VipsImage** o) {
         return vips_flip(i, o, VIPS_DIRECTION_HORIZONTAL, nullptr);
       }},
      {"mirror 32",
       [](VipsImage* i, VipsImage** o) {
         return vips_flip(i, o, VIPS_DIRECTION_HORIZONTAL, nullptr);
       }},
      {"flip 24", [](VipsImage* i,
                     VipsImage** o) { return vips_flip(i, o, VIPS_DIRECTION_VERTICAL, nullptr); }},
      {"flip 32", [](VipsImage* i,
                     VipsImage** o) { return vips_flip(i, o, VIPS_DIRECTION_VERTICAL, nullptr); }},
      {"negative 24 new", [](VipsImage* i, VipsImage** o) { return vips_invert(i, o, nullptr); }},
      {"greyscale 24 new", Greyscale},
      {"24 -> 1 mono", Threshold},
      {"24 -> 16", To555},
      {"24 -> 32",
       [](VipsImage* i, VipsImage** o) { return vips_bandjoin_const1(i, o, 0, nullptr); }},
      {"32 -> 24",
       [](VipsImage* i, VipsImage** o) { return vips_extract_band(i, o, 0, "n", 3, nullptr); }},
  };
  return ops;
}

// The source's rows as a libvips image: its own rows, wrapped without a copy (libvips takes
// them top row first, so a bottom-up picture is seen upside down, which changes no cost).
// For 8 bits the indices are looked up in the colour table ("8 -> 24") instead.
VipsImage* Wrap(const PackedDib& source, DibLayout& layout) {
  if (!DibLayoutOf(source, layout)) return nullptr;
  const int bands = layout.bitCount / 8;
  if (layout.bitCount % 8 != 0 || size_t(layout.width) * size_t(bands) != layout.rowBytes) {
    return nullptr;  // padded rows: libvips wants them packed
  }
  return vips_image_new_from_memory(source.data() + layout.pixelOffset, layout.imageBytes,
                                    layout.width, static_cast<int>(layout.height), bands,
                                    VIPS_FORMAT_UCHAR);
}

// "8 -> 24": every index through the colour table, a 256 x 1 image of 3 bands.
class TablePeer : public VipsPeer {
 public:
  TablePeer(VipsImage* in, VipsImage* table) : in_(in), table_(table) {}
  ~TablePeer() override {
    g_object_unref(in_);
    g_object_unref(table_);
  }
  bool Run() override {
    VipsImage* out = nullptr;
    if (vips_maplut(in_, &out, table_, nullptr) != 0) return false;
    size_t bytes = 0;
    void* pixels = vips_image_write_to_memory(out, &bytes);
    g_object_unref(out);
    if (pixels == nullptr) return false;
    g_free(pixels);
    return true;
  }

 private:
  VipsImage* in_;
  VipsImage* table_;
};

}  // namespace

std::unique_ptr<VipsPeer> MakeVipsPeer(const std::string& kernel, const PackedDib& source) {
  if (!StartVips()) return nullptr;
  DibLayout layout;
  if (kernel == "8 -> 24") {
    VipsImage* in = Wrap(source, layout);
    if (in == nullptr || layout.bitCount != 8) {
      if (in != nullptr) g_object_unref(in);
      return nullptr;
    }
    // The table as 256 pixels of blue, green, red: the block's entries without their fourth
    // byte, kept by the image.
    uint8_t rgb[256 * 3];
    for (int i = 0; i < 256; ++i) {
      for (int c = 0; c < 3; ++c) rgb[3 * i + c] = source.data()[kDibHeaderSize + 4 * i + c];
    }
    VipsImage* table =
        vips_image_new_from_memory_copy(rgb, sizeof rgb, 256, 1, 3, VIPS_FORMAT_UCHAR);
    if (table == nullptr) {
      g_object_unref(in);
      return nullptr;
    }
    return std::make_unique<TablePeer>(in, table);
  }
  const auto op = Operations().find(kernel);
  if (op == Operations().end()) return nullptr;
  VipsImage* in = Wrap(source, layout);
  if (in == nullptr) return nullptr;
  return std::make_unique<Peer>(in, op->second);
}

bool VipsHasPeer(const std::string& kernel) {
  return kernel == "8 -> 24" || Operations().count(kernel) != 0;
}

std::string VipsVersionText() {
  if (!StartVips()) return {};
  return std::string("libvips ") + vips_version_string();
}

#else

std::unique_ptr<VipsPeer> MakeVipsPeer(const std::string&, const PackedDib&) {
  return nullptr;
}

bool VipsHasPeer(const std::string&) {
  return false;
}

std::string VipsVersionText() {
  return {};
}

#endif
