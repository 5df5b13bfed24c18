/*
 * Turns the JSON text of a shot list into checked structures, or into one refusal with a line and
 * column. While the parser reads, PlacedDocument builds the JSON tree and notes the byte offset of
 * members and elements under their pointer, taking the offset from a counter that the input
 * iterators advance. ReadList then walks the finished tree and throws Refused, with a pointer, at
 * the first problem. ParseShotList catches it and looks the pointer up among the noted places. The
 * checkers must therefore spell pointers exactly as PlacedDocument does.
 */
#include "cli/ShotList.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "automation/KeySequence.h"
#include "capture/WindowSelector.h"
#include "resource.h"
#include "shot/ShotRender.h"
#include "text/MarkupText.h"
#include "text/NearestName.h"

namespace {

using Json = nlohmann::json;

// The input as the parser reads it, noting how far it has read: each parsing event then knows
// where in the file it happened.
class CountingIterator {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  // All copies made by the parser share the one counter behind `reached`, which must outlive them.
  // `base` is the start of the text, so the counter holds an offset and not an address.
  CountingIterator(const char* at, const char* base, size_t* reached)
      : at_(at), base_(base), reached_(reached) {}
  reference operator*() const { return *at_; }
  CountingIterator& operator++() {
    ++at_;
    *reached_ = size_t(at_ - base_);
    return *this;
  }
  // Goes through the prefix form so that the counter moves here as well.
  CountingIterator operator++(int) {
    CountingIterator before = *this;
    ++*this;
    return before;
  }
  bool operator==(const CountingIterator& other) const { return at_ == other.at_; }
  bool operator!=(const CountingIterator& other) const { return at_ != other.at_; }

 private:
  const char* at_;
  const char* base_;
  size_t* reached_;
};

// Builds the document while noting, for every member and element, the offset where its key (or,
// in an array, its value) ends, by JSON pointer; and refuses nesting deeper than the limit.
class PlacedDocument {
 public:
  // The false turns off exceptions in the tree builder, so a syntax error comes back as a failed
  // parse. `reached` is kept by reference because each event needs its value at that moment.
  PlacedDocument(Json& root, const size_t& reached) : dom_(root, false), reached_(reached) {}

  // Every event first notes its place and then passes the value to the tree builder. A false
  // result from either makes the parser stop.
  bool null() { return Value() && dom_.null(); }
  bool boolean(bool v) { return Value() && dom_.boolean(v); }
  bool number_integer(Json::number_integer_t v) { return Value() && dom_.number_integer(v); }
  bool number_unsigned(Json::number_unsigned_t v) { return Value() && dom_.number_unsigned(v); }
  bool number_float(Json::number_float_t v, const std::string& s) {
    return Value() && dom_.number_float(v, s);
  }
  bool string(std::string& v) { return Value() && dom_.string(v); }
  bool binary(Json::binary_t& v) { return Value() && dom_.binary(v); }
  // The order matters: Value counts this object as an element of the enclosing array, and only
  // then does Enter open a level of its own. The other way round, the place would be noted under
  // the wrong pointer. The 1 is the length of the bracket just read.
  bool start_object(size_t n) { return Value(1) && Enter(false) && dom_.start_object(n); }
  bool key(std::string& k) {
    // Must be set before Pointer() is called, which reads the key from this level.
    path_.back().key = k;
    // The key has just been read up to its closing quote; its place is where it begins (escapes
    // in it, rare in a shot list, move the column a little).
    const size_t length = k.size() + 2;
    // For {"name" the counter stands at 7 after the closing quote; taking off 4 letters and 2
    // quotes gives 1, the offset of the opening quote. A key given twice overwrites its place,
    // just as its later value replaces the earlier one in the tree.
    places_[Pointer()] = reached_ >= length ? reached_ - length : 0;
    return dom_.key(k);
  }
  bool end_object() {
    // Closing the level brings the path back to the parent, so that the next sibling gets the
    // right pointer.
    path_.pop_back();
    return dom_.end_object();
  }
  bool start_array(size_t n) { return Value(1) && Enter(true) && dom_.start_array(n); }
  bool end_array() {
    path_.pop_back();
    return dom_.end_array();
  }
  bool parse_error(size_t position, const std::string& lastToken,
                   const nlohmann::detail::exception& error) {
    // Keeps the position and the last token for the refusal message; the tree builder does not
    // hand them out.
    error_ = {position, lastToken};
    dom_.parse_error(position, lastToken, error);
    return false;
  }

  bool tooDeep() const { return tooDeep_; }
  std::optional<std::pair<size_t, std::string>> error() const { return error_; }
  const std::map<std::string, size_t>& places() const { return places_; }

 private:
  struct Level {
    bool array;
    size_t elements = 0;  // in an array: how many have begun; the last is the current one
    std::string key;
  };

  // A value has been read (its first `tokenLength` bytes, for a bracket): in an array it is the
  // next element, noted where it begins.
  bool Value(size_t tokenLength = 0) {
    // Only array elements are noted here, since members of an object already got their place from
    // key(). The outermost value has no enclosing level and gets no place.
    if (!path_.empty() && path_.back().array) {
      // Counted before Pointer() runs, which subtracts one: the first element makes the count 1
      // and its pointer end in "/0".
      ++path_.back().elements;
      places_[Pointer()] = reached_ >= tokenLength ? reached_ - tokenLength : 0;
    }
    return true;
  }
  bool Enter(bool array) {
    // Levels already open are counted, so exactly kMaxShotListDepth may be open at once and the
    // next bracket ends the parse. The separate flag lets ParseShotList tell this from a syntax
    // error.
    if (path_.size() >= kMaxShotListDepth) {
      tooDeep_ = true;
      error_ = {reached_, std::string()};
      return false;
    }
    path_.push_back(Level{array});
    return true;
  }
  // Joins the open levels into, for example, "/shots/0/window". Keys go in as they are, without
  // the escapes of standard JSON pointers, and the checkers build their pointers in the same plain
  // way.
  std::string Pointer() const {
    std::string pointer;
    for (const Level& level : path_) {
      pointer += '/';
      pointer += level.array ? std::to_string(level.elements - 1) : level.key;
    }
    return pointer;
  }

  nlohmann::detail::json_sax_dom_parser<Json> dom_;
  const size_t& reached_;
  std::vector<Level> path_;
  std::map<std::string, size_t> places_;
  bool tooDeep_ = false;
  std::optional<std::pair<size_t, std::string>> error_;
};

// Line and column (both from 1) of a byte offset; columns count characters, not bytes.
std::pair<size_t, size_t> LineAndColumn(std::string_view text, size_t offset) {
  size_t line = 1;
  size_t column = 1;
  // An offset past the end is taken as the end of the text.
  offset = std::min(offset, text.size());
  for (size_t i = 0; i < offset; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      ++line;
      column = 1;
    } else if ((c & 0xC0) != 0x80) {
      ++column;
    }
  }
  return {line, column};
}

std::u16string Wide(const std::string& utf8) {
  return Utf16FromUtf8(utf8);
}

// Thrown inside the checker only, caught at its one entry point.
struct Refused {
  int id;
  std::string pointer;  // where: the member or element
  std::u16string value;
  std::u16string suggestion;
};

// Never returns, which is why functions such as Integer can end with a call to it and no return
// value.
[[noreturn]] void Refuse(int id, const std::string& pointer, std::u16string value = {},
                         std::u16string suggestion = {}) {
  throw Refused{id, pointer, std::move(value), std::move(suggestion)};
}

// The last part of the pointer: "/shots/0/margin" gives "margin". For an element of an array this
// is its index, so "/shots/0/margin/2" gives "2".
std::u16string FieldName(const std::string& pointer) {
  const size_t slash = pointer.rfind('/');
  return Wide(slash == std::string::npos ? pointer : pointer.substr(slash + 1));
}

// Refuses empty text as well as other types, so callers may rely on at least one character, as
// OutputPath does when it looks at the first one.
std::u16string Text(const Json& value, const std::string& pointer) {
  if (!value.is_string()) Refuse(IDS_LIST_NEEDS_TEXT, pointer, FieldName(pointer));
  const std::u16string text = Wide(value.get<std::string>());
  if (text.empty()) Refuse(IDS_LIST_NEEDS_TEXT, pointer, FieldName(pointer));
  return text;
}

// Both limits are inclusive, and `high` must not be negative because it is compared as unsigned.
// The parser stores numbers without a minus sign as unsigned and negative ones as signed, and
// is_number_integer is true for both, hence the two branches. A huge unsigned value is compared
// before it is converted, so it cannot wrap into the range. 5.0 is refused, as it is stored as
// floating point.
int64_t Integer(const Json& value, const std::string& pointer, int64_t low, int64_t high,
                int messageId) {
  // Unsigned numbers above the signed range and floating-point ones are no pixel count.
  if (value.is_number_integer() && !value.is_number_unsigned()) {
    const int64_t v = value.get<int64_t>();
    if (v >= low && v <= high) return v;
  } else if (value.is_number_unsigned() && value.get<uint64_t>() <= uint64_t(high)) {
    const int64_t v = int64_t(value.get<uint64_t>());
    if (v >= low) return v;
  }
  Refuse(messageId, pointer, FieldName(pointer));
}

// Seconds, whole or with decimals, as milliseconds.
uint32_t Seconds(const Json& value, const std::string& pointer) {
  if (!value.is_number()) Refuse(IDS_LIST_NEEDS_SECONDS, pointer, FieldName(pointer));
  const double seconds = value.get<double>();
  // Written as a negated test so that a value which compares false with everything is refused too.
  if (!(seconds >= 0 && seconds <= kMaxShotWaitSeconds)) {
    Refuse(IDS_LIST_NEEDS_SECONDS, pointer, FieldName(pointer));
  }
  // The cast cuts off decimals, so adding 0.5 rounds to the nearest millisecond: 0.0006 seconds
  // become 0.6, then 1.1, then 1.
  return static_cast<uint32_t>(seconds * 1000 + 0.5);
}

// Takes one number for all four sides, or an array of exactly four in the member order of
// ShotMargins. A bad side is refused under its own pointer, so the message points at that number.
ShotMargins Margin(const Json& value, const std::string& pointer) {
  if (value.is_array()) {
    if (value.size() != 4) Refuse(IDS_LIST_NEEDS_MARGIN, pointer, FieldName(pointer));
    int32_t sides[4];
    for (size_t i = 0; i < 4; ++i) {
      sides[i] = int32_t(Integer(value[i], pointer + "/" + std::to_string(i), 0, kMaxShotMargin,
                                 IDS_LIST_NEEDS_MARGIN));
    }
    return ShotMargins{sides[0], sides[1], sides[2], sides[3]};
  }
  const int32_t all = int32_t(Integer(value, pointer, 0, kMaxShotMargin, IDS_LIST_NEEDS_MARGIN));
  return ShotMargins{all, all, all, all};
}

// Turns [x, y, width, height] into edges: [10, 20, 100, 50] becomes 10, 20, 110, 70. The start may
// be 0 but each size must be at least 1, so the rectangle is never empty.
Rect Range(const Json& value, const std::string& pointer) {
  if (!value.is_array() || value.size() != 4)
    Refuse(IDS_LIST_NEEDS_RANGE, pointer, FieldName(pointer));
  int64_t v[4];
  for (size_t i = 0; i < 4; ++i) {
    v[i] = Integer(value[i], pointer + "/" + std::to_string(i), i < 2 ? 0 : 1, INT32_MAX,
                   IDS_LIST_NEEDS_RANGE);
  }
  // The sums are taken in 64 bits before narrowing. An x of 2147483647 with a width of 1 passes
  // the checks on each number but would overflow the right edge.
  if (v[0] + v[2] > INT32_MAX || v[1] + v[3] > INT32_MAX) {
    Refuse(IDS_LIST_NEEDS_RANGE, pointer, FieldName(pointer));
  }
  return Rect{int32_t(v[0]), int32_t(v[1]), int32_t(v[0] + v[2]), int32_t(v[1] + v[3])};
}

// A single text counts as a list of one, and an empty array is refused, so the result has at least
// one entry.
std::vector<std::u16string> Texts(const Json& value, const std::string& pointer) {
  if (value.is_string()) return {Text(value, pointer)};
  if (!value.is_array() || value.empty()) Refuse(IDS_LIST_NEEDS_TEXTS, pointer, FieldName(pointer));
  std::vector<std::u16string> texts;
  for (size_t i = 0; i < value.size(); ++i) {
    texts.push_back(Text(value[i], pointer + "/" + std::to_string(i)));
  }
  return texts;
}

// Unlike in Texts, an empty array is fine here. Since a shot's own field wins over the defaults,
// "steps": [] switches off the default steps for that shot.
std::vector<PictureStep> Steps(const Json& value, const std::string& pointer) {
  if (!value.is_array()) Refuse(IDS_LIST_NEEDS_TEXTS, pointer, FieldName(pointer));
  std::vector<PictureStep> steps;
  for (size_t i = 0; i < value.size(); ++i) {
    const std::string at = pointer + "/" + std::to_string(i);
    const std::u16string text = Text(value[i], at);
    const std::optional<PictureStep> step = ParsePictureStep(text);
    if (!step) Refuse(IDS_LIST_BAD_STEP, at, text);
    steps.push_back(*step);
  }
  return steps;
}

// The selector is parsed only to check it; the text itself is kept in the list.
std::u16string Selector(const Json& value, const std::string& pointer) {
  const std::u16string text = Text(value, pointer);
  if (!ParseWindowSelector(text)) Refuse(IDS_LIST_BAD_SELECTOR, pointer, text);
  return text;
}

// A path the list may write: inside the list's folder tree unless allowed outside.
std::u16string OutputPath(const Json& value, const std::string& pointer, bool allowOutside) {
  const std::u16string path = Text(value, pointer);
  if (allowOutside) return path;
  // The colon test also catches a path relative to a drive, such as "C:a.png", which has no slash
  // after the colon. front() needs a non-empty path, which Text has ensured.
  const bool absolute =
      path.front() == u'\\' || path.front() == u'/' || (path.size() >= 2 && path[1] == u':');
  bool climbs = false;
  size_t at = 0;
  while (at <= path.size()) {
    size_t end = path.find_first_of(u"\\/", at);
    if (end == std::u16string::npos) end = path.size();
    // A part has to be exactly ".." to count, so "a..b.png" passes. "a/../b.png" is refused
    // although it would end up inside the folder, because nothing is resolved here.
    if (path.substr(at, end - at) == u"..") climbs = true;
    at = end + 1;
  }
  if (absolute || climbs) Refuse(IDS_LIST_OUTSIDE, pointer, path);
  return path;
}

// Folds ASCII letters and slashes only; other letters keep their case and so compare as different.
char16_t Fold(char16_t c) {
  if (c == u'/') return u'\\';
  return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c;
}

// The file name as the file system compares it: regardless of ASCII case and of the kind of
// slash, with "./" parts left out.
std::u16string FileKey(const std::u16string& path) {
  std::u16string key;
  for (char16_t c : path) key += Fold(c);
  std::u16string cleaned;
  size_t at = 0;
  while (at <= key.size()) {
    size_t end = key.find(u'\\', at);
    if (end == std::u16string::npos) end = key.size();
    const std::u16string part = key.substr(at, end - at);
    // Empty parts are dropped as well as "." parts, so "Img/./OK.png" and "img\\ok.png" both end
    // as "img\ok.png" with single separators. Parts named ".." are kept as they stand.
    if (!part.empty() && part != u".") cleaned += (cleaned.empty() ? u"" : u"\\") + part;
    at = end + 1;
  }
  return cleaned;
}

// CheckFields refuses whatever is not in these tables, so a new field has to be added here as well
// as to the function that reads it. The tables also supply the names suggested for a misspelled
// field.
constexpr std::u16string_view kShotFields[] = {
    u"name",   u"window", u"control", u"controls", u"range",    u"margin",  u"ignore",
    u"steps",  u"out",    u"map",     u"wait",     u"annotate", u"numbers", u"legend",
    u"before", u"after",  u"popups",  u"caret",    u"active",
};
constexpr std::u16string_view kStepFields[] = {
    u"click", u"at",    u"button", u"keys", u"type",    u"wait",   u"gone",
    u"sleep", u"close", u"place",  u"size", u"restore", u"window",
};
constexpr std::u16string_view kMarkFields[] = {
    u"number", u"frame",  u"spotlight", u"redact", u"color", u"width", u"gap",
    u"label",  u"corner", u"size",      u"dim",    u"grey",  u"style", u"block",
};
// These are the fields that ReadShot looks up through Field. A field listed here but read directly
// from the shot would be accepted in the defaults and have no effect.
constexpr std::u16string_view kDefaultFields[] = {u"window", u"margin", u"steps", u"wait",
                                                  u"popups", u"caret",  u"active"};

// Callers run this before they ask for required fields, so a misspelled "windw" is reported as
// unknown, with a suggestion, rather than as a missing "window". Members are visited in key order,
// which need not be their order in the text.
void CheckFields(const Json& object, const std::string& pointer,
                 std::span<const std::u16string_view> known) {
  for (auto it = object.begin(); it != object.end(); ++it) {
    const std::u16string key = Wide(it.key());
    if (std::find(known.begin(), known.end(), key) != known.end()) continue;
    std::u16string suggestion;
    if (const auto nearest = NearestName(key, known)) suggestion = *nearest;
    Refuse(IDS_LIST_UNKNOWN_FIELD, pointer + "/" + it.key(), key, suggestion);
  }
}

// The value of `field` in the shot, else in the defaults; null when neither has it.
const Json* Field(const Json& shot, const Json& defaults, const char* field, std::string& pointer,
                  const std::string& shotPointer) {
  // `pointer` is set to where the value was really found, so an error in an inherited value leads
  // to the defaults and not to the shot. It stays unchanged when the result is null. The returned
  // address points into the tree, which must outlive its use.
  if (shot.contains(field)) {
    pointer = shotPointer + "/" + field;
    return &shot[field];
  }
  // Without a "defaults" member ReadList passes a null value here, on which contains() would find
  // nothing to look in.
  if (defaults.is_object() && defaults.contains(field)) {
    pointer = std::string("/defaults/") + field;
    return &defaults[field];
  }
  return nullptr;
}

// Takes true and false only; 0, 1 and the text "true" are refused.
bool Flag(const Json& value, const std::string& pointer) {
  if (!value.is_boolean()) Refuse(IDS_LIST_NEEDS_FLAG, pointer, FieldName(pointer));
  return value.get<bool>();
}

// One step of "before" or "after": {"click": PATH, "at": [x, y], "button": "right"},
// {"keys": "Alt+F"}, {"type": "text"}, {"wait": SEL}, {"gone": SEL}, {"sleep": 0.3},
// {"close": SEL}, {"place": [x, y, w, h]}, {"size": [w, h]}, {"restore": true}; each may name
// another window with "window": SEL.
UiStep ReadStep(const Json& entry, const std::string& at) {
  if (!entry.is_object()) Refuse(IDS_LIST_NEEDS_OBJECT, at, u"before");
  CheckFields(entry, at, kStepFields);
  constexpr std::pair<const char*, UiStepKind> kKinds[] = {
      {"click", UiStepKind::kClick}, {"keys", UiStepKind::kKeys},
      {"type", UiStepKind::kType},   {"wait", UiStepKind::kWait},
      {"gone", UiStepKind::kGone},   {"sleep", UiStepKind::kSleep},
      {"close", UiStepKind::kClose}, {"place", UiStepKind::kPlace},
      {"size", UiStepKind::kSize},   {"restore", UiStepKind::kRestore}};
  UiStep step;
  // The loop does not stop at the first action word it finds. It counts them all, so a step with
  // both "click" and "keys" reaches 2 and is refused below, as is one with none.
  int kinds = 0;
  for (const auto& [word, kind] : kKinds) {
    if (!entry.contains(word)) continue;
    ++kinds;
    step.kind = kind;
    const std::string whatAt = at + "/" + word;
    const Json& what = entry[word];
    switch (kind) {
      case UiStepKind::kClick: step.text = Text(what, whatAt); break;
      case UiStepKind::kKeys:
        step.text = Text(what, whatAt);
        // A trial parse, so that bad keys are refused while the list is read and not in the middle
        // of a run. The step keeps the text.
        if (!ParseKeys(step.text)) Refuse(IDS_LIST_BAD_KEYS, whatAt, step.text);
        break;
      case UiStepKind::kType: step.text = Text(what, whatAt); break;
      case UiStepKind::kWait:
      case UiStepKind::kGone:
      case UiStepKind::kClose: step.text = Selector(what, whatAt); break;
      case UiStepKind::kSleep: step.milliseconds = Seconds(what, whatAt); break;
      case UiStepKind::kPlace: {
        if (!what.is_array() || what.size() != 4) Refuse(IDS_LIST_NEEDS_RANGE, whatAt, u"place");
        int64_t v[4];
        for (size_t i = 0; i < 4; ++i) {
          // A window may be placed at negative coordinates, as on a monitor left of or above the
          // main one, but its size starts at 1. With both parts limited to 100000, the sums below
          // stay within 200000 and fit 32 bits.
          v[i] = Integer(what[i], whatAt + "/" + std::to_string(i), i < 2 ? -100000 : 1, 100000,
                         IDS_LIST_NEEDS_RANGE);
        }
        step.rect = Rect{int32_t(v[0]), int32_t(v[1]), int32_t(v[0] + v[2]), int32_t(v[1] + v[3])};
        break;
      }
      case UiStepKind::kSize:
        if (!what.is_array() || what.size() != 2) Refuse(IDS_LIST_NEEDS_RANGE, whatAt, u"size");
        step.width = int32_t(Integer(what[0], whatAt + "/0", 1, 100000, IDS_LIST_NEEDS_RANGE));
        step.height = int32_t(Integer(what[1], whatAt + "/1", 1, 100000, IDS_LIST_NEEDS_RANGE));
        break;
      case UiStepKind::kRestore:
        // Only true makes sense as an action, so "restore": false is refused rather than taken as
        // a step that does nothing.
        if (!Flag(what, whatAt)) Refuse(IDS_LIST_NEEDS_FLAG, whatAt, u"restore");
        break;
    }
  }
  if (kinds != 1)
    Refuse(IDS_LIST_BAD_STEP, at,
           u"click | keys | type | wait | gone | sleep | close | place | size | restore");
  if (entry.contains("at")) {
    // Needs the kind found by the loop above. With another action, "at" is refused as if the field
    // were unknown.
    if (step.kind != UiStepKind::kClick) Refuse(IDS_LIST_UNKNOWN_FIELD, at + "/at", u"at");
    const Json& point = entry["at"];
    if (!point.is_array() || point.size() != 2) Refuse(IDS_LIST_NEEDS_RANGE, at + "/at", u"at");
    step.at = Point{int32_t(Integer(point[0], at + "/at/0", 0, 100000, IDS_LIST_NEEDS_RANGE)),
                    int32_t(Integer(point[1], at + "/at/1", 0, 100000, IDS_LIST_NEEDS_RANGE))};
  }
  if (entry.contains("button")) {
    // A value that is not text becomes empty here and then fails the comparison below, so both
    // mistakes end in the same refusal.
    const std::string button =
        entry["button"].is_string() ? entry["button"].get<std::string>() : "";
    if (step.kind != UiStepKind::kClick ||
        (button != "left" && button != "right" && button != "double")) {
      Refuse(IDS_LIST_BAD_STEP, at + "/button", Wide(button));
    }
    step.button = button == "right"    ? UiMouseButton::kRight
                  : button == "double" ? UiMouseButton::kDouble
                                       : UiMouseButton::kLeft;
  }
  if (entry.contains("window")) step.window = Selector(entry["window"], at + "/window");
  return step;
}

// An empty array gives no steps and is not an error. The same reader serves "before" and "after",
// and the index in the pointer leads to the step at fault.
std::vector<UiStep> UiSteps(const Json& value, const std::string& pointer) {
  if (!value.is_array()) Refuse(IDS_LIST_NEEDS_SHOTS, pointer, FieldName(pointer));
  std::vector<UiStep> steps;
  for (size_t i = 0; i < value.size(); ++i) {
    steps.push_back(ReadStep(value[i], pointer + "/" + std::to_string(i)));
  }
  return steps;
}

// One entry of "annotate": {"frame": PATH | [PATH, ...] | [x, y, w, h], "color": "#D00000", ...}.
MarkRequest ReadMark(const Json& entry, const std::string& at) {
  if (!entry.is_object()) Refuse(IDS_LIST_NEEDS_OBJECT, at, u"annotate");
  CheckFields(entry, at, kMarkFields);
  constexpr std::pair<const char*, MarkKind> kKinds[] = {{"number", MarkKind::kNumber},
                                                         {"frame", MarkKind::kFrame},
                                                         {"spotlight", MarkKind::kSpotlight},
                                                         {"redact", MarkKind::kRedact}};
  MarkRequest request;
  int kinds = 0;
  for (const auto& [word, kind] : kKinds) {
    if (!entry.contains(word)) continue;
    ++kinds;
    // Fills in the defaults of this kind first; the optional fields read after the loop then
    // overwrite single values. Doing this later would undo them.
    request.look = DefaultMark(kind);
    const Json& what = entry[word];
    const std::string whatAt = at + "/" + word;
    // The first element decides the meaning: [10, 20, 30, 40] is a range, ["OK", "Cancel"] names
    // controls. The remaining elements must then be of the same sort, or Range or Texts refuses
    // them.
    if (what.is_array() && !what.empty() && what[0].is_number()) {
      request.range = Range(what, whatAt);
    } else {
      request.controls = Texts(what, whatAt);
    }
  }
  if (kinds != 1) Refuse(IDS_LIST_BAD_MARK, at, u"number | frame | spotlight | redact");
  Mark& look = request.look;
  // Narrowing to 32 bits depends on limits that fit, so pass only such limits. All these fields
  // share one message; the pointer tells them apart.
  const auto number = [&](const char* field, int64_t low, int64_t high) {
    return int32_t(Integer(entry[field], at + "/" + field, low, high, IDS_LIST_BAD_MARK));
  };
  // Gives an empty text for a value of another type. For "corner" and "style" that matches no
  // known word and is refused.
  const auto word = [&](const char* field) {
    return entry[field].is_string() ? entry[field].get<std::string>() : std::string();
  };
  if (entry.contains("color") && !ParseMarkColor(word("color"), look.color)) {
    Refuse(IDS_LIST_BAD_MARK, at + "/color", u"color");
  }
  if (entry.contains("width")) look.width = number("width", 1, kMaxFrameWidth);
  if (entry.contains("gap")) look.gap = number("gap", 0, kMaxFrameGap);
  if (entry.contains("size")) look.size = number("size", kMinBadgeSize, kMaxBadgeSize);
  if (entry.contains("dim")) look.dim = number("dim", 0, 100);
  if (entry.contains("block")) look.block = number("block", kMinRedactBlock, kMaxRedactBlock);
  if (entry.contains("grey")) {
    if (!entry["grey"].is_boolean()) Refuse(IDS_LIST_BAD_MARK, at + "/grey", u"grey");
    look.grey = entry["grey"].get<bool>();
  }
  if (entry.contains("label")) {
    look.label = word("label");
    if (!IsValidMarkLabel(look.label)) Refuse(IDS_LIST_BAD_MARK, at + "/label", Wide(look.label));
  }
  if (entry.contains("corner")) {
    constexpr std::pair<const char*, BadgeCorner> kCorners[] = {
        {"top-left", BadgeCorner::kTopLeft},
        {"top-right", BadgeCorner::kTopRight},
        {"bottom-left", BadgeCorner::kBottomLeft},
        {"bottom-right", BadgeCorner::kBottomRight}};
    const std::string corner = word("corner");
    // The search leaves `it` at the end for an unknown word, which has to be refused before
    // it->second is read.
    const auto it = std::find_if(std::begin(kCorners), std::end(kCorners),
                                 [&](const auto& c) { return corner == c.first; });
    if (it == std::end(kCorners)) Refuse(IDS_LIST_BAD_MARK, at + "/corner", Wide(corner));
    look.corner = it->second;
  }
  if (entry.contains("style")) {
    const std::string style = word("style");
    if (style != "pixelate" && style != "fill") {
      Refuse(IDS_LIST_BAD_MARK, at + "/style", Wide(style));
    }
    look.style = style == "fill" ? RedactStyle::kFill : RedactStyle::kPixelate;
  }
  // Runs last because it judges the mark as a whole, after the defaults and all given fields have
  // been put together.
  if (!CheckMark(look)) Refuse(IDS_LIST_BAD_MARK, at, u"");
  return request;
}

ListedShot ReadShot(const Json& shot, const Json& defaults, const std::string& at,
                    bool allowOutside) {
  if (!shot.is_object()) Refuse(IDS_LIST_NEEDS_OBJECT, at, u"shots");
  CheckFields(shot, at, kShotFields);
  ListedShot listed;
  std::string pointer;
  if (!shot.contains("name")) Refuse(IDS_LIST_MISSING_FIELD, at, u"name");
  listed.name = Text(shot["name"], at + "/name");
  // `pointer` is reused by every call to Field, so each value has to be read before the next
  // lookup overwrites it.
  const Json* window = Field(shot, defaults, "window", pointer, at);
  if (window == nullptr) Refuse(IDS_LIST_MISSING_FIELD, at, u"window");
  listed.window = Selector(*window, pointer);

  // At most one of the three may be given; with none, the scope has neither controls nor a range.
  // They are taken from the shot alone, as defaults may not contain them.
  const int scopes =
      int(shot.contains("control")) + int(shot.contains("controls")) + int(shot.contains("range"));
  if (scopes > 1) Refuse(IDS_LIST_SEVERAL_SCOPES, at, listed.name);
  if (shot.contains("control")) listed.scope.controls = {Text(shot["control"], at + "/control")};
  if (shot.contains("controls")) listed.scope.controls = Texts(shot["controls"], at + "/controls");
  if (shot.contains("range")) listed.scope.range = Range(shot["range"], at + "/range");
  listed.scope.rangeInCapture = true;
  if (const Json* margin = Field(shot, defaults, "margin", pointer, at)) {
    listed.scope.margin = Margin(*margin, pointer);
  }
  if (shot.contains("ignore")) {
    const Json& ignore = shot["ignore"];
    const std::string ignoreAt = at + "/ignore";
    if (!ignore.is_array()) Refuse(IDS_LIST_NEEDS_IGNORE, ignoreAt, u"ignore");
    for (size_t i = 0; i < ignore.size(); ++i) {
      const std::string itemAt = ignoreAt + "/" + std::to_string(i);
      IgnoredArea area;
      // Text names a control and an array is a range. Each area has just one of the two set.
      if (ignore[i].is_string()) {
        area.control = Text(ignore[i], itemAt);
      } else if (ignore[i].is_array()) {
        area.range = Range(ignore[i], itemAt);
      } else {
        Refuse(IDS_LIST_NEEDS_IGNORE, itemAt, u"ignore");
      }
      listed.ignore.push_back(std::move(area));
    }
  }
  if (const Json* steps = Field(shot, defaults, "steps", pointer, at)) {
    listed.steps = Steps(*steps, pointer);
  }
  // When neither the shot nor the defaults has the field, the member keeps the initial value that
  // ListedShot gives it. The other optional fields work the same way.
  if (const Json* wait = Field(shot, defaults, "wait", pointer, at)) {
    listed.waitMilliseconds = Seconds(*wait, pointer);
  }
  if (shot.contains("before")) listed.before = UiSteps(shot["before"], at + "/before");
  if (shot.contains("after")) listed.after = UiSteps(shot["after"], at + "/after");
  if (const Json* popups = Field(shot, defaults, "popups", pointer, at)) {
    listed.popups = Flag(*popups, pointer);
  }
  if (const Json* active = Field(shot, defaults, "active", pointer, at)) {
    listed.active = Flag(*active, pointer);
  }
  if (const Json* caret = Field(shot, defaults, "caret", pointer, at)) {
    // The setting is a word and not a flag, so true and false become empty here and are refused.
    const std::string word = caret->is_string() ? caret->get<std::string>() : "";
    if (word != "show" && word != "hide") Refuse(IDS_LIST_BAD_CARET, pointer, Wide(word));
    listed.showCaret = word == "show";
  }
  if (shot.contains("annotate")) {
    const Json& annotate = shot["annotate"];
    if (!annotate.is_array()) Refuse(IDS_LIST_NEEDS_SHOTS, at + "/annotate", u"annotate");
    for (size_t i = 0; i < annotate.size(); ++i) {
      listed.marks.push_back(ReadMark(annotate[i], at + "/annotate/" + std::to_string(i)));
    }
  }
  if (shot.contains("numbers")) {
    const Json& numbers = shot["numbers"];
    const std::string numbersAt = at + "/numbers";
    if (!numbers.is_object()) Refuse(IDS_LIST_NEEDS_OBJECT, numbersAt, u"numbers");
    // "numbers" is an object with a single known field, and an empty object leaves the start
    // number unchanged.
    constexpr std::u16string_view kNumberFields[] = {u"start"};
    CheckFields(numbers, numbersAt, kNumberFields);
    if (numbers.contains("start")) {
      listed.numberStart = int32_t(
          Integer(numbers["start"], numbersAt + "/start", 0, kMaxBadgeNumber, IDS_LIST_BAD_MARK));
    }
  }
  if (shot.contains("legend")) {
    listed.legend = OutputPath(shot["legend"], at + "/legend", allowOutside);
    // The comparison is exact, so the ending must be in lower case.
    if (!listed.legend.ends_with(u".md")) Refuse(IDS_LIST_BAD_MARK, at + "/legend", listed.legend);
  }
  if (!shot.contains("out")) Refuse(IDS_LIST_MISSING_FIELD, at, u"out");
  listed.out = OutputPath(shot["out"], at + "/out", allowOutside);
  // The file type follows from the path alone; there is no separate field for it, and a path of no
  // known picture type is refused.
  const std::optional<PictureFileType> type = PictureFileTypeOf(listed.out);
  if (!type) Refuse(IDS_LIST_PICTURE_TYPE, at + "/out", listed.out);
  listed.outType = *type;
  if (shot.contains("map")) {
    const std::string mapAt = at + "/map";
    const Json& map = shot["map"];
    // Brings a single path and an array of paths into one form, each with its own place for
    // messages. The addresses point into `shot`, which is not changed while they are in use.
    std::vector<std::pair<const Json*, std::string>> items;
    if (map.is_array()) {
      if (map.empty()) Refuse(IDS_LIST_NEEDS_TEXTS, mapAt, u"map");
      for (size_t i = 0; i < map.size(); ++i)
        items.push_back({&map[i], mapAt + "/" + std::to_string(i)});
    } else {
      items.push_back({&map, mapAt});
    }
    for (const auto& [item, itemAt] : items) {
      const std::u16string path = OutputPath(*item, itemAt, allowOutside);
      const std::optional<MapFileType> mapType = MapFileTypeOf(path);
      if (!mapType) Refuse(IDS_LIST_MAP_TYPE, itemAt, path);
      listed.maps.push_back(CliMapFile{path, *mapType});
    }
  }
  return listed;
}

ShotList ReadList(const Json& root, bool allowOutside) {
  if (!root.is_object()) Refuse(IDS_LIST_NEEDS_OBJECT, "", u"shots");
  constexpr std::u16string_view kTopFields[] = {u"version", u"defaults", u"start", u"shots"};
  CheckFields(root, "", kTopFields);
  if (!root.contains("version")) Refuse(IDS_LIST_MISSING_FIELD, "", u"version");
  // The type is tested first, so get is not reached for text or for 1.0, both of which are
  // refused.
  if (!root["version"].is_number_integer() || root["version"].get<int64_t>() != 1) {
    Refuse(IDS_LIST_VERSION, "/version", u"1");
  }
  // Stands in for missing defaults. It is a named constant because `defaults` is a reference that
  // is used until the end of the function.
  const Json none;
  const Json& defaults = root.contains("defaults") ? root["defaults"] : none;
  if (root.contains("defaults")) {
    if (!defaults.is_object()) Refuse(IDS_LIST_NEEDS_OBJECT, "/defaults", u"defaults");
    // Only the names are checked here. The values are checked when a shot takes them, so a default
    // that no shot uses is not looked at.
    CheckFields(defaults, "/defaults", kDefaultFields);
  }
  ShotList list;
  if (root.contains("start")) {
    const Json& start = root["start"];
    if (!start.is_array()) Refuse(IDS_LIST_NEEDS_SHOTS, "/start", u"start");
    constexpr std::u16string_view kStartFields[] = {u"program", u"args", u"window", u"close",
                                                    u"wait"};
    for (size_t i = 0; i < start.size(); ++i) {
      const std::string at = "/start/" + std::to_string(i);
      const Json& entry = start[i];
      if (!entry.is_object()) Refuse(IDS_LIST_NEEDS_OBJECT, at, u"start");
      CheckFields(entry, at, kStartFields);
      StartedProgram program;
      // "program" and "window" are required; "args", "close" and "wait" may be left out. The
      // entries keep their order from the text.
      if (!entry.contains("program")) Refuse(IDS_LIST_MISSING_FIELD, at, u"program");
      program.program = Text(entry["program"], at + "/program");
      if (entry.contains("args")) {
        const Json& args = entry["args"];
        if (!args.is_array()) Refuse(IDS_LIST_NEEDS_TEXTS, at + "/args", u"args");
        for (size_t a = 0; a < args.size(); ++a) {
          const std::string argAt = at + "/args/" + std::to_string(a);
          // An empty argument is a real one ("" on a command line).
          if (!args[a].is_string()) Refuse(IDS_LIST_NEEDS_TEXT, argAt, u"args");
          program.args.push_back(Wide(args[a].get<std::string>()));
        }
      }
      if (!entry.contains("window")) Refuse(IDS_LIST_MISSING_FIELD, at, u"window");
      program.window = Selector(entry["window"], at + "/window");
      if (entry.contains("close")) program.close = Flag(entry["close"], at + "/close");
      if (entry.contains("wait")) program.waitMilliseconds = Seconds(entry["wait"], at + "/wait");
      list.start.push_back(std::move(program));
    }
  }
  if (!root.contains("shots")) Refuse(IDS_LIST_MISSING_FIELD, "", u"shots");
  const Json& shots = root["shots"];
  if (!shots.is_array()) Refuse(IDS_LIST_NEEDS_SHOTS, "/shots", u"shots");
  // Both maps cover the whole list, so clashes are found between shots and not only within one.
  // Names are compared exactly, file paths by FileKey.
  std::map<std::u16string, std::string> names;
  std::map<std::u16string, std::string> files;
  for (size_t i = 0; i < shots.size(); ++i) {
    const std::string at = "/shots/" + std::to_string(i);
    ListedShot shot = ReadShot(shots[i], defaults, at, allowOutside);
    if (!names.emplace(shot.name, at).second) Refuse(IDS_LIST_SAME_NAME, at + "/name", shot.name);
    // Gathers everything this shot writes: picture, maps and legend. One shot's map can therefore
    // not share a file with another shot's legend, and a shot's own outputs are compared with each
    // other too.
    std::vector<std::pair<std::u16string, std::string>> written = {{shot.out, at + "/out"}};
    for (const CliMapFile& map : shot.maps) written.push_back({map.path, at + "/map"});
    if (!shot.legend.empty()) written.push_back({shot.legend, at + "/legend"});
    for (const auto& [path, where] : written) {
      // emplace adds nothing when the key is already there and says so in `second`. If the first
      // shot writes "a.png" and the next one "A.PNG", the second is refused at "/shots/1/out".
      if (!files.emplace(FileKey(path), where).second) Refuse(IDS_LIST_SAME_FILE, where, path);
    }
    list.shots.push_back(std::move(shot));
  }
  return list;
}

}  // namespace

ShotListParse ParseShotList(std::string_view text, bool allowOutside) {
  ShotListParse result;
  // Turns an offset into a line and column and stores the refusal in the result. The offset always
  // refers to the whole text.
  const auto refuse = [&](int id, size_t offset, std::u16string value = {},
                          std::u16string suggestion = {}) {
    const auto [line, column] = LineAndColumn(text, offset);
    result.refusal =
        ShotListRefusal{CliMessage{id, u"", std::move(value), std::move(suggestion)}, line, column};
    return result;
  };
  if (text.size() > kMaxShotListBytes) return refuse(IDS_LIST_TOO_LARGE, 0);
  Json root;
  // Declared before the document and the iterators, since they all hold on to this one variable:
  // the iterators write it and the document reads it.
  size_t reached = 0;
  PlacedDocument document(root, reached);
  const CountingIterator first(text.data(), text.data(), &reached);
  const CountingIterator last(text.data() + text.size(), text.data(), &reached);
  // The two closing arguments make the parser refuse anything after the document and skip
  // comments, so a shot list may contain them.
  const bool parsed =
      Json::sax_parse(first, last, &document, nlohmann::json::input_format_t::json, true, true);
  if (!parsed || document.error()) {
    // Has to come first, because the nesting limit also records an error and would otherwise be
    // reported as bad syntax.
    if (document.tooDeep()) return refuse(IDS_LIST_TOO_DEEP, reached);
    const auto error = document.error();
    // The parser's position counts the bytes read, including the one that went wrong, so one less
    // is that byte's offset. A position of 0 stays 0 and does not wrap round.
    const size_t offset = error ? (error->first > 0 ? error->first - 1 : 0) : reached;
    // The parser's last token can be long (a whole string); its end is what went wrong.
    std::string near = error ? error->second : std::string();
    if (near.size() > 24) {
      // Keeps the last 24 bytes, then skips continuation bytes so that the text does not start
      // inside a character. For 30 bytes the cut is at 6, or a little later if byte 6 belongs to a
      // character begun before it.
      size_t cut = near.size() - 24;
      while (cut < near.size() && (static_cast<unsigned char>(near[cut]) & 0xC0) == 0x80) ++cut;
      near = near.substr(cut);
    }
    return refuse(IDS_LIST_SYNTAX, offset, Utf16FromUtf8(near));
  }
  try {
    result.list = ReadList(root, allowOutside);
  } catch (const Refused& refused) {
    // The place of the member (its key) or element; the nearest enclosing one that was noted.
    std::string pointer = refused.pointer;
    size_t offset = 0;
    // Shortens the pointer by one part at a time until a noted place is found: "/shots/2/x", then
    // "/shots/2", then "/shots". The outermost object has no place, so a problem with it, such as
    // a missing "version", ends at offset 0.
    for (;;) {
      const auto it = document.places().find(pointer);
      if (it != document.places().end()) {
        offset = it->second;
        break;
      }
      const size_t slash = pointer.rfind('/');
      if (slash == std::string::npos || pointer.empty()) break;
      pointer.resize(slash);
    }
    return refuse(refused.id, offset, refused.value, refused.suggestion);
  } catch (const nlohmann::json::exception&) {
    // An error from the JSON library while reading values carries no pointer, so it is reported at
    // the start of the text.
    return refuse(IDS_LIST_SYNTAX, 0);
  }
  // The shots begin where their elements were noted.
  for (size_t i = 0; i < result.list.shots.size(); ++i) {
    // Filled in here because ReadList sees only the tree and knows no offsets. The list keeps the
    // order of the array, so shot i is the element "/shots/i", noted at its opening bracket.
    const auto it = document.places().find("/shots/" + std::to_string(i));
    const auto [line, column] = LineAndColumn(text, it == document.places().end() ? 0 : it->second);
    result.list.shots[i].line = line;
    result.list.shots[i].column = column;
  }
  return result;
}
