/*
 * Reads a control map from its JSON text, refusing what does not fit the format instead of
 * repairing it. Cheap checks come first: size, then nesting depth, and only then the parser; after
 * it the header fields, the picture size and the entries in order. The first fault ends the read,
 * and a bad field is named by its path, such as controls/3/rect/width. The entries that come out
 * keep the order that matching two maps relies on, parents before children.
 */
#include "report/ControlMapRead.h"

#include <cstdint>
#include <nlohmann/json.hpp>

#include "text/MarkupText.h"

namespace {

using Json = nlohmann::json;

// How deeply arrays and objects nest, counted before parsing so that no parser or destructor
// recursion is ever asked to go deeper than a map needs.
bool NestsWithin(std::string_view text, int limit) {
  // Brackets inside strings do not count: [{"a":"[["}] reaches depth 2. Whether brackets pair up
  // is left to the parser.
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        // Skips the escaped character, so that \" does not end the string.
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

// Reads typed fields and reports the first that does not fit. The where argument ends with a
// slash, so adding the field's name gives the full path. The error pointer may be null.
class Reader {
 public:
  explicit Reader(ControlMapReadError* error) : error_(error) {}

  bool Fail(const std::string& field) {
    if (error_ != nullptr) *error_ = ControlMapReadError{ControlMapFault::kBadField, field};
    return false;
  }

  // An integer field of `object` within [low, high].
  bool Integer(const Json& object, const char* name, int64_t low, int64_t high, int64_t& out,
               const std::string& where) {
    const auto it = object.find(name);
    const std::string field = where + name;
    if (it == object.end()) return Fail(field);
    if (it->is_number_unsigned()) {
      // Checked before the cast: 18446744073709551615 would turn into -1, which is a valid parent.
      const uint64_t value = it->get<uint64_t>();
      if (value > uint64_t(INT64_MAX)) return Fail(field);
      out = int64_t(value);
    } else if (it->is_number_integer()) {
      out = it->get<int64_t>();
    } else {
      // Numbers with a fraction or exponent end here too, even 5.0.
      return Fail(field);
    }
    if (out < low || out > high) return Fail(field);
    return true;
  }

  bool Text(const Json& object, const char* name, std::u16string& out, const std::string& where) {
    const auto it = object.find(name);
    if (it == object.end() || !it->is_string()) return Fail(where + name);
    out = Utf16FromUtf8(it->get_ref<const std::string&>());
    return true;
  }

  bool RectField(const Json& object, Rect& out, const std::string& where) {
    const auto it = object.find("rect");
    if (it == object.end() || !it->is_object()) return Fail(where + "rect");
    const std::string inside = where + "rect/";
    // Held in 64 bits so that the sums below cannot overflow: x 2147483600 with width 100 gives
    // 2147483700, over INT32_MAX, and is refused.
    int64_t x = 0, y = 0, w = 0, h = 0;
    if (!Integer(*it, "x", INT32_MIN, INT32_MAX, x, inside) ||
        !Integer(*it, "y", INT32_MIN, INT32_MAX, y, inside) ||
        !Integer(*it, "width", 0, INT32_MAX, w, inside) ||
        !Integer(*it, "height", 0, INT32_MAX, h, inside)) {
      return false;
    }
    if (x + w > INT32_MAX) return Fail(inside + "width");
    if (y + h > INT32_MAX) return Fail(inside + "height");
    out = Rect{int32_t(x), int32_t(y), int32_t(x + w), int32_t(y + h)};
    return true;
  }

  bool Entry(const Json& object, int version, ControlMapEntry& out, const std::string& where) {
    // Cuts the trailing slash, so controls/3/ is reported as controls/3; where must not be empty.
    if (!object.is_object()) return Fail(where.substr(0, where.size() - 1));
    int64_t index = 0, parent = 0, depth = 0;
    // For version 1 the ids field is neither asked for nor read, and out.ids stays empty in a
    // fresh entry.
    if (!Integer(object, "index", 0, INT32_MAX, index, where) ||
        !Integer(object, "parent", -1, INT32_MAX, parent, where) ||
        !Integer(object, "depth", 0, INT32_MAX, depth, where) ||
        !Text(object, "path", out.path, where) ||
        (version >= 2 && !Text(object, "ids", out.ids, where))) {
      return false;
    }
    const auto kind = object.find("kind");
    if (kind == object.end() || !kind->is_string()) return Fail(where + "kind");
    const std::optional<ControlKind> known =
        ControlKindFromName(kind->get_ref<const std::string&>());
    if (!known) return Fail(where + "kind");
    if (!Text(object, "caption", out.caption, where) ||
        !Text(object, "class", out.className, where) || !RectField(object, out.rect, where)) {
      return false;
    }
    // Preorder: a parent comes before its children.
    if (parent >= index) return Fail(where + "parent");
    out.index = uint32_t(index);
    out.parent = int32_t(parent);
    out.depth = uint32_t(depth);
    out.kind = *known;
    return true;
  }

 private:
  ControlMapReadError* error_;
};

}  // namespace

std::optional<ControlKind> ControlKindFromName(std::string_view name) {
  // Searches the names that ControlKindName gives, so there is no second table to keep in step;
  // case matters.
  for (int32_t k = 0; k < kControlKindCount; ++k) {
    if (ControlKindName(ControlKind(k)) == name) return ControlKind(k);
  }
  return std::nullopt;
}

std::optional<ControlMap> ParseControlMapJson(std::string_view text, ControlMapReadError* error) {
  auto fail = [error](ControlMapFault fault) -> std::optional<ControlMap> {
    if (error != nullptr) *error = ControlMapReadError{fault, {}};
    return std::nullopt;
  };
  // Clears an earlier error, so a successful read leaves the default one.
  if (error != nullptr) *error = ControlMapReadError{};
  if (text.size() > kMaxControlMapBytes) return fail(ControlMapFault::kTooLarge);
  if (!NestsWithin(text, kMaxControlMapNesting)) return fail(ControlMapFault::kTooDeep);
  // With exceptions off, bad JSON comes back as a discarded value.
  const Json root = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded()) return fail(ControlMapFault::kNotJson);
  if (!root.is_object()) return fail(ControlMapFault::kNotAControlMap);
  const auto format = root.find("format");
  if (format == root.end() || !format->is_string() ||
      format->get_ref<const std::string&>() != "zephic-control-map") {
    return fail(ControlMapFault::kNotAControlMap);
  }
  const auto versionField = root.find("version");
  if (versionField == root.end() || !versionField->is_number_integer()) {
    return fail(ControlMapFault::kVersion);
  }
  // An unsigned value above INT64_MAX turns negative here and fails the range check as well.
  const int64_t version = versionField->get<int64_t>();
  if (version < 1 || version > kControlMapFormatVersion) return fail(ControlMapFault::kVersion);

  Reader reader(error);
  ControlMap map;
  const auto picture = root.find("picture");
  if (picture == root.end() || !picture->is_object()) {
    reader.Fail("picture");
    return std::nullopt;
  }
  int64_t width = 0, height = 0;
  if (!reader.Integer(*picture, "width", 0, INT32_MAX, width, "picture/") ||
      !reader.Integer(*picture, "height", 0, INT32_MAX, height, "picture/")) {
    return std::nullopt;
  }
  map.width = int32_t(width);
  map.height = int32_t(height);
  const auto controls = root.find("controls");
  if (controls == root.end() || !controls->is_array()) {
    reader.Fail("controls");
    return std::nullopt;
  }
  map.entries.reserve(controls->size());
  for (size_t i = 0; i < controls->size(); ++i) {
    const std::string where = "controls/" + std::to_string(i) + "/";
    ControlMapEntry entry;
    if (!reader.Entry((*controls)[i], int(version), entry, where)) return std::nullopt;
    // Indexes must rise strictly, with gaps allowed. Together with parent < index this puts a
    // parent that is present before its children and rules out duplicates.
    if (!map.entries.empty() && entry.index <= map.entries.back().index) {
      reader.Fail(where + "index");
      return std::nullopt;
    }
    map.entries.push_back(std::move(entry));
  }
  // Only a first entry without a parent gives the window its title; otherwise map.window keeps its
  // default.
  if (!map.entries.empty() && map.entries.front().parent < 0) {
    map.window = map.entries.front().caption;
  }
  return map;
}
