#include "capture/ControlPath.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "text/MessageText.h"

namespace {

// The items' children in item order, and for each item its 1-based rank among the siblings
// with the same text and how many such siblings there are.
struct TreeIndex {
  std::vector<std::vector<uint32_t>> children;
  std::vector<uint32_t> rank;
  std::vector<uint32_t> sameTextCount;
  // The item text with the caption's access-key markers taken out, where that changes it.
  std::vector<std::u16string> shownText;
};

TreeIndex IndexTree(const ControlSnapshot& snapshot) {
  const size_t count = snapshot.items.size();
  TreeIndex index;
  index.children.resize(count);
  index.rank.assign(count, 1);
  index.sameTextCount.assign(count, 1);
  index.shownText.resize(count);
  for (size_t i = 1; i < count; ++i) {
    const std::u16string& text = snapshot.items[i].text;
    const size_t split = text.rfind(u"\":");
    if (text.size() < 3 || text.front() != u'"' || split == std::u16string::npos || split == 0) {
      continue;
    }
    const std::u16string caption = text.substr(1, split - 1);
    const std::u16string shown = WithoutAccessKeys(caption);
    if (shown != caption) index.shownText[i] = u'"' + shown + text.substr(split);
  }
  for (size_t i = 1; i < count; ++i) {
    const int32_t parent = snapshot.items[i].parent;
    if (parent >= 0 && size_t(parent) < i) index.children[size_t(parent)].push_back(uint32_t(i));
  }
  for (const std::vector<uint32_t>& siblings : index.children) {
    for (size_t a = 0; a < siblings.size(); ++a) {
      uint32_t rank = 1;
      uint32_t total = 0;
      for (size_t b = 0; b < siblings.size(); ++b) {
        if (snapshot.items[siblings[b]].text != snapshot.items[siblings[a]].text) continue;
        ++total;
        if (b < a) ++rank;
      }
      index.rank[siblings[a]] = rank;
      index.sameTextCount[siblings[a]] = total;
    }
  }
  return index;
}

char16_t FoldAscii(char16_t c) {
  return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c;
}

// Whether `rest` begins with the item text `text` ("caption":class): the caption exactly, the
// class regardless of ASCII case, as the system compares class names and as window selectors
// take them.
bool StartsWithItemText(std::u16string_view rest, std::u16string_view text) {
  if (rest.size() < text.size()) return false;
  const size_t split = text.rfind(u"\":");
  const size_t classStart = split == std::u16string_view::npos ? text.size() : split + 2;
  if (rest.substr(0, classStart) != text.substr(0, classStart)) return false;
  for (size_t i = classStart; i < text.size(); ++i) {
    if (FoldAscii(rest[i]) != FoldAscii(text[i])) return false;
  }
  return true;
}

class PathMatcher {
 public:
  PathMatcher(const ControlSnapshot& snapshot, const TreeIndex& index, std::u16string_view path)
      : snapshot_(snapshot), index_(index), path_(path) {}

  std::vector<uint32_t> Run() {
    if (path_.empty())
      return snapshot_.items.empty() ? std::vector<uint32_t>{} : std::vector<uint32_t>{0};
    if (path_.front() == u'#') return ByIndex();
    if (path_.starts_with(u"id=")) return ByIdentifiers();
    if (!snapshot_.items.empty()) Walk(0, 0);
    std::vector<uint32_t> found(matches_.begin(), matches_.end());
    return found;
  }

 private:
  std::vector<uint32_t> ByIndex() const {
    const std::u16string_view digits = path_.substr(1);
    if (digits.empty() || digits.size() > 9) return {};
    uint32_t value = 0;
    for (char16_t c : digits) {
      if (c < u'0' || c > u'9') return {};
      value = value * 10 + uint32_t(c - u'0');
    }
    if (value >= snapshot_.items.size()) return {};
    return {value};
  }

  std::vector<uint32_t> ByIdentifiers() const {
    const std::vector<std::u16string> paths = ControlIdPaths(snapshot_);
    for (size_t i = 1; i < paths.size(); ++i) {
      if (paths[i] == path_) return {uint32_t(i)};
    }
    return {};
  }

  // Reads the children of `item` from `offset` on. Each (item, offset) pair leads to the same
  // matches whenever it is reached, so it is followed once: hostile captions cannot make the
  // search exponential.
  void Walk(uint32_t item, size_t offset) {
    if (!visited_.insert({item, offset}).second) return;
    const std::u16string_view rest = path_.substr(offset);
    for (uint32_t child : index_.children[item]) {
      const std::u16string& text = snapshot_.items[child].text;
      if (StartsWithItemText(rest, text)) Follow(child, offset + text.size());
      const std::u16string& shown = index_.shownText[child];
      if (!shown.empty() && StartsWithItemText(rest, shown)) Follow(child, offset + shown.size());
    }
  }

  // `child`'s text has been read up to `end`; a rank may follow.
  void Follow(uint32_t child, size_t end) {
    Continue(child, end);
    if (end >= path_.size() || path_[end] != u'[') return;
    const size_t close = path_.find(u']', end);
    if (close == std::u16string_view::npos || close - end < 2 || close - end > 10) return;
    uint32_t n = 0;
    for (size_t k = end + 1; k < close; ++k) {
      if (path_[k] < u'0' || path_[k] > u'9') return;
      n = n * 10 + uint32_t(path_[k] - u'0');
    }
    if (n == index_.rank[child]) Continue(child, close + 1);
  }

  // `item`'s text, and its rank if one was given, have been read up to `offset`. A plain text
  // names every sibling that shares it, so a shared text without rank gives several matches.
  void Continue(uint32_t item, size_t offset) {
    if (offset == path_.size()) {
      matches_.insert(item);
      return;
    }
    if (path_[offset] == u'/') Walk(item, offset + 1);
  }

  const ControlSnapshot& snapshot_;
  const TreeIndex& index_;
  std::u16string_view path_;
  std::set<std::pair<uint32_t, size_t>> visited_;
  std::set<uint32_t> matches_;
};

}  // namespace

std::vector<uint32_t> ResolveControlPath(const ControlSnapshot& snapshot,
                                         std::u16string_view path) {
  const TreeIndex index = IndexTree(snapshot);
  return PathMatcher(snapshot, index, path).Run();
}

std::vector<std::u16string> ControlIdPaths(const ControlSnapshot& snapshot) {
  const size_t count = snapshot.items.size();
  std::vector<std::u16string> paths(count);
  std::vector<bool> named(count, false);
  for (size_t i = 1; i < count; ++i) {
    const int32_t id = snapshot.items[i].controlId;
    const int32_t parent = snapshot.items[i].parent;
    // Labels share -1 (0xFFFF in a dialog template); 0 is no identifier at all.
    if (id == 0 || id == -1 || id == 0xFFFF) continue;
    const bool underRoot = parent == 0;
    if (!underRoot && !(parent > 0 && size_t(parent) < i && named[size_t(parent)])) continue;
    const std::string number = std::to_string(id);
    std::u16string segment = u"id=";
    segment.append(number.begin(), number.end());
    paths[i] = underRoot ? segment : paths[size_t(parent)] + u'/' + segment;
    named[i] = true;
  }
  // An identifier path that two items share names neither.
  std::map<std::u16string, size_t> uses;
  for (const std::u16string& path : paths) {
    if (!path.empty()) ++uses[path];
  }
  for (std::u16string& path : paths) {
    if (!path.empty() && uses[path] > 1) path.clear();
  }
  return paths;
}

std::vector<std::u16string> ControlPaths(const ControlSnapshot& snapshot) {
  const TreeIndex index = IndexTree(snapshot);
  const size_t count = snapshot.items.size();
  std::vector<std::u16string> paths(count);
  // The path as read from the tree, before the check; a parent's is needed by its children.
  std::vector<std::u16string> natural(count);
  for (size_t i = 1; i < count; ++i) {
    const int32_t parent = snapshot.items[i].parent;
    std::u16string segment = snapshot.items[i].text;
    if (index.sameTextCount[i] > 1) {
      const std::string rank = std::to_string(index.rank[i]);
      segment += u'[';
      segment.append(rank.begin(), rank.end());
      segment += u']';
    }
    if (parent > 0 && size_t(parent) < i) {
      natural[i] = natural[size_t(parent)] + u'/' + segment;
    } else {
      natural[i] = std::move(segment);
    }
    const std::vector<uint32_t> named = PathMatcher(snapshot, index, natural[i]).Run();
    if (named.size() == 1 && named.front() == i) {
      paths[i] = natural[i];
    } else {
      // Filled in place rather than "#" + to_string(i): GCC 12 warns (-Wrestrict) about the
      // inlined copies of a literal into a string here, a false alarm.
      const std::string number = std::to_string(i);
      std::u16string numbered(number.size() + 1, u'#');
      std::copy(number.begin(), number.end(), numbered.begin() + 1);
      paths[i] = std::move(numbered);
    }
  }
  return paths;
}

std::vector<uint32_t> ControlDepths(const ControlSnapshot& snapshot) {
  std::vector<uint32_t> depths(snapshot.items.size(), 0);
  for (size_t i = 1; i < depths.size(); ++i) {
    const int32_t parent = snapshot.items[i].parent;
    if (parent >= 0 && size_t(parent) < i) depths[i] = depths[size_t(parent)] + 1;
  }
  return depths;
}
