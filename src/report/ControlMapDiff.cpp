#include "report/ControlMapDiff.h"

#include <map>
#include <tuple>
#include <unordered_map>

namespace {

// Class names are compared as the system compares them: regardless of ASCII case.
std::u16string FoldedClass(const std::u16string& name) {
  std::u16string folded = name;
  for (char16_t& c : folded) {
    if (c >= u'a' && c <= u'z') c = char16_t(c - u'a' + u'A');
  }
  return folded;
}

// Positions of every entry's parent within the same map (-1 for a parent outside the map).
std::vector<int32_t> ParentPositions(const ControlMap& map) {
  std::unordered_map<uint32_t, int32_t> position;
  std::vector<int32_t> parents(map.entries.size(), -1);
  for (size_t i = 0; i < map.entries.size(); ++i) {
    const ControlMapEntry& e = map.entries[i];
    if (e.parent >= 0) {
      const auto found = position.find(uint32_t(e.parent));
      if (found != position.end()) parents[i] = found->second;
    }
    position.emplace(e.index, int32_t(i));
  }
  return parents;
}

// Each entry's place among the entries of its class under the same parent: 0 for the first.
std::vector<uint32_t> Ordinals(const ControlMap& map, const std::vector<int32_t>& parents) {
  std::map<std::pair<int32_t, std::u16string>, uint32_t> counts;
  std::vector<uint32_t> ordinals(map.entries.size(), 0);
  for (size_t i = 0; i < map.entries.size(); ++i) {
    ordinals[i] = counts[{parents[i], FoldedClass(map.entries[i].className)}]++;
  }
  return ordinals;
}

// Identifier paths that occur exactly once in the map, with their positions.
std::unordered_map<std::u16string, int32_t> UniqueIds(const ControlMap& map) {
  std::unordered_map<std::u16string, int32_t> ids;
  std::unordered_map<std::u16string, int> seen;
  for (size_t i = 0; i < map.entries.size(); ++i) {
    const std::u16string& id = map.entries[i].ids;
    if (id.empty()) continue;
    if (++seen[id] == 1) {
      ids[id] = int32_t(i);
    } else {
      ids.erase(id);
    }
  }
  return ids;
}

}  // namespace

std::vector<int32_t> MatchControls(const ControlMap& before, const ControlMap& after) {
  const size_t oldCount = before.entries.size();
  const size_t newCount = after.entries.size();
  std::vector<int32_t> oldToNew(oldCount, -1);
  std::vector<int32_t> newToOld(newCount, -1);
  auto match = [&](size_t o, size_t n) {
    oldToNew[o] = int32_t(n);
    newToOld[n] = int32_t(o);
  };

  // By identifier path.
  const std::unordered_map<std::u16string, int32_t> newIds = UniqueIds(after);
  const std::unordered_map<std::u16string, int32_t> oldIds = UniqueIds(before);
  for (const auto& [id, o] : oldIds) {
    const auto found = newIds.find(id);
    if (found != newIds.end()) match(size_t(o), size_t(found->second));
  }

  // By path: the same caption, class and place among equal siblings under the same path. Before
  // matching by place alone, so that a removed control does not hand its place to the next one
  // of its class.
  std::unordered_map<std::u16string, size_t> oldByPath;
  for (size_t o = 0; o < oldCount; ++o) {
    if (oldToNew[o] < 0) oldByPath.emplace(before.entries[o].path, o);
  }
  for (size_t n = 0; n < newCount; ++n) {
    if (newToOld[n] >= 0) continue;
    const auto found = oldByPath.find(after.entries[n].path);
    if (found != oldByPath.end() && oldToNew[found->second] < 0) match(found->second, n);
  }

  // By class and place under a matched parent, top-down: a match made here lets its children
  // be matched in turn, since preorder puts parents first. Entries whose parent lies outside
  // the map are siblings under one virtual parent in both maps.
  const std::vector<int32_t> oldParents = ParentPositions(before);
  const std::vector<int32_t> newParents = ParentPositions(after);
  const std::vector<uint32_t> oldOrdinals = Ordinals(before, oldParents);
  const std::vector<uint32_t> newOrdinals = Ordinals(after, newParents);
  std::map<std::tuple<int32_t, std::u16string, uint32_t>, size_t> oldByPlace;
  for (size_t o = 0; o < oldCount; ++o) {
    oldByPlace[{oldParents[o], FoldedClass(before.entries[o].className), oldOrdinals[o]}] = o;
  }
  for (size_t n = 0; n < newCount; ++n) {
    if (newToOld[n] >= 0) continue;
    int32_t oldParent = -1;
    if (newParents[n] >= 0) {
      oldParent = newToOld[size_t(newParents[n])];
      if (oldParent < 0) continue;
    }
    const auto found =
        oldByPlace.find({oldParent, FoldedClass(after.entries[n].className), newOrdinals[n]});
    if (found != oldByPlace.end() && oldToNew[found->second] < 0) match(found->second, n);
  }

  return oldToNew;
}

std::vector<ControlChange> CompareControlMaps(const ControlMap& before, const ControlMap& after) {
  const std::vector<int32_t> oldToNew = MatchControls(before, after);
  std::vector<int32_t> newToOld(after.entries.size(), -1);
  for (size_t o = 0; o < oldToNew.size(); ++o) {
    if (oldToNew[o] >= 0) newToOld[size_t(oldToNew[o])] = int32_t(o);
  }
  auto fillOld = [&](ControlChange& c, size_t o) {
    const ControlMapEntry& e = before.entries[o];
    c.oldEntry = int32_t(o);
    c.oldPath = e.path;
    c.oldCaption = e.caption;
    c.oldKind = e.kind;
    c.oldClass = e.className;
    c.oldRect = e.rect;
    if (c.ids.empty()) c.ids = e.ids;
  };
  auto fillNew = [&](ControlChange& c, size_t n) {
    const ControlMapEntry& e = after.entries[n];
    c.newEntry = int32_t(n);
    c.newPath = e.path;
    c.ids = e.ids;
    c.newCaption = e.caption;
    c.newKind = e.kind;
    c.newClass = e.className;
    c.newRect = e.rect;
  };
  std::vector<ControlChange> changes;
  for (size_t n = 0; n < after.entries.size(); ++n) {
    ControlChange c;
    fillNew(c, n);
    if (newToOld[n] < 0) {
      c.what = kControlAdded;
      changes.push_back(std::move(c));
      continue;
    }
    fillOld(c, size_t(newToOld[n]));
    if (c.oldRect.left != c.newRect.left || c.oldRect.top != c.newRect.top) c.what |= kControlMoved;
    if (c.oldRect.Width() != c.newRect.Width() || c.oldRect.Height() != c.newRect.Height()) {
      c.what |= kControlResized;
    }
    if (c.oldCaption != c.newCaption) c.what |= kControlCaptionChanged;
    if (c.oldKind != c.newKind || FoldedClass(c.oldClass) != FoldedClass(c.newClass)) {
      c.what |= kControlKindChanged;
    }
    if (c.what != 0) changes.push_back(std::move(c));
  }
  for (size_t o = 0; o < before.entries.size(); ++o) {
    if (oldToNew[o] >= 0) continue;
    ControlChange c;
    fillOld(c, o);
    c.what = kControlRemoved;
    changes.push_back(std::move(c));
  }
  return changes;
}

ChangeNature ChangeNatureOf(const std::vector<ControlChange>& changes, bool pixelsChanged,
                            bool mapsCompared) {
  if (!mapsCompared) return pixelsChanged ? ChangeNature::kUnknown : ChangeNature::kNone;
  if (changes.empty()) return pixelsChanged ? ChangeNature::kPixelsOnly : ChangeNature::kNone;
  for (const ControlChange& c : changes) {
    if (c.what != kControlCaptionChanged) return ChangeNature::kControls;
  }
  return ChangeNature::kTextOnly;
}
