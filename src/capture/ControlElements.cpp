/*
 * Turns the flat list of elements a window describes into snapshot items, within the time and
 * count limits of one capture. ElementRecorder::Record decides whether a window is asked, sets the
 * limits of the question, books the time used and hands an answered list to AppendElements, which
 * filters, clips and places the elements. ElementItemText and ControlStateOf supply text and state
 * for the new items. The window's own item must be in the snapshot before Record runs, and one
 * recorder has to serve the whole capture because its running totals are what the windows share.
 */
#include "capture/ControlElements.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "capture/ControlItemText.h"
#include "capture/ControlMap.h"
#include "geometry/ScreenGeometry.h"

namespace {

// Accessible state bits read here, defined locally so that this file needs no platform header.
constexpr uint32_t kStateUnavailable = 0x00000001;
constexpr uint32_t kStateSelected = 0x00000002;
constexpr uint32_t kStateFocused = 0x00000004;
constexpr uint32_t kStatePressed = 0x00000008;
constexpr uint32_t kStateChecked = 0x00000010;
constexpr uint32_t kStateInvisible = 0x00008000;

constexpr std::u16string_view kElementSuffix = u"@acc";

}  // namespace

std::u16string ElementItemText(std::u16string_view name, ControlKind kind) {
  // Cut before the replacement, which swaps unit for unit and so keeps the length: a CR LF pair
  // becomes two spaces.
  std::u16string shown(CutText(name, kControlTextUnits));
  for (char16_t& unit : shown) {
    if (unit < 0x20 || unit == 0x7F) unit = u' ';
  }
  const std::string_view kindName = ControlKindName(kind);
  std::u16string suffix(kindName.begin(), kindName.end());
  suffix += kElementSuffix;
  return ControlItemText(shown, suffix);
}

uint32_t ControlStateOf(uint32_t state) {
  uint32_t flags = 0;
  if ((state & kStateUnavailable) != 0) flags |= kControlDisabled;
  // Pressed and checked end in one flag, so a toggle button that is held down reads as checked.
  if ((state & (kStateChecked | kStatePressed)) != 0) flags |= kControlChecked;
  if ((state & kStateSelected) != 0) flags |= kControlSelected;
  if ((state & kStateFocused) != 0) flags |= kControlFocused;
  return flags;
}

void AppendElementFieldsJson(std::string& out, uint32_t state, bool elementsTimedOut) {
  static constexpr std::pair<uint32_t, std::string_view> kStateNames[] = {
      {kControlDisabled, "disabled"},
      {kControlChecked, "checked"},
      {kControlSelected, "selected"},
      {kControlFocused, "focused"},
  };
  // ControlStateOf sets no flags but the four in the table, so a non-zero state from it yields at
  // least one name.
  if (state != 0) {
    out += ", \"state\": [";
    bool first = true;
    for (const auto& [flag, name] : kStateNames) {
      if ((state & flag) == 0) continue;
      if (!first) out += ", ";
      first = false;
      out += '"';
      out += name;
      out += '"';
    }
    out += ']';
  }
  if (elementsTimedOut) out += ", \"accessible\": \"timed out\"";
}

uint32_t AppendElements(ControlSnapshot& snapshot, int32_t windowItem,
                        const std::vector<ElementFacts>& elements, const Rect& visiblePart,
                        const Rect& grabbed, uint32_t maxElements, uint32_t maxDepth) {
  // For each element: the item its children go under (its own, or its nearest recorded
  // ancestor's), its depth, and whether it is left out with everything in it.
  constexpr int32_t kHidden = -2;
  // Starting from kHidden means that each early continue below leaves the element out, and its
  // descendants with it once they look up their parent.
  std::vector<int32_t> itemFor(elements.size(), kHidden);
  std::vector<uint32_t> depth(elements.size(), 0);
  uint32_t appended = 0;
  for (size_t i = 0; i < elements.size() && appended < maxElements; ++i) {
    const ElementFacts& facts = elements[i];
    const int32_t parent = facts.parent;
    // Parents must come first: itemFor and depth of the parent are read below and have to be
    // settled by then. This also keeps the index within the vectors.
    if (parent < -1 || (parent >= 0 && static_cast<size_t>(parent) >= i)) continue;
    const int32_t parentItem = parent == -1 ? windowItem : itemFor[static_cast<size_t>(parent)];
    if (parentItem == kHidden) continue;
    // Depth counts levels of the source's tree, so a level whose element is not recorded still
    // counts towards maxDepth.
    depth[i] = parent == -1 ? 1 : depth[static_cast<size_t>(parent)] + 1;
    if (depth[i] > maxDepth || facts.window != kNoWindow || (facts.state & kStateInvisible) != 0) {
      continue;
    }
    // Set before the place is checked: if the element is skipped from here on, its children
    // inherit the parent's item. A recorded element puts its own item here further down.
    itemFor[i] = parentItem;
    if (!facts.rect) continue;
    // Swapped edges are put right first, as the intersection would otherwise come out empty.
    const Rect inside = IntersectRects(visiblePart, NormalizeRect(*facts.rect));
    if (inside.IsEmpty()) continue;

    const ControlKind kind = ControlKindOfRole(facts.role);
    // One index serves both vectors, so items and controlRects must be equally long on entry and
    // grow together.
    const uint32_t entry = static_cast<uint32_t>(snapshot.items.size());
    snapshot.controlRects.push_back(ScreenToPicture(inside, grabbed));
    ControlItem item{parentItem, ElementItemText(facts.name, kind), kind, entry};
    item.element = true;
    item.state = ControlStateOf(facts.state);
    snapshot.items.push_back(std::move(item));
    itemFor[i] = static_cast<int32_t>(entry);
    ++appended;
  }
  return appended;
}

bool MayHaveElements(ControlKind kind) {
  switch (kind) {
    case CTLKIND_PUSHBUTTON:
    case CTLKIND_CHECKBOX:
    case CTLKIND_RADIOBUTTON:
    case CTLKIND_GROUPBOX:
    case CTLKIND_STATIC:
    case CTLKIND_EDIT:
    case CTLKIND_HOTKEY:
    case CTLKIND_PROGRESS:
    case CTLKIND_ANIMATE: return false;
    default: return true;
  }
}

void ElementRecorder::Record(ControlSnapshot& snapshot, WindowId window, int32_t windowItem,
                             const Rect& visiblePart, const Rect& grabbed) {
  // Valid only until items grows, which AppendElements can cause; it is not used after that call.
  ControlItem& windowEntry = snapshot.items[static_cast<size_t>(windowItem)];
  if (windowItem != 0 && !MayHaveElements(windowEntry.kind)) return;
  const double left = double(limits_.totalMilliseconds) - spentMilliseconds_;
  // Less than a millisecond would round down to a question with no time at all.
  if (left < 1) {
    windowEntry.elementsTimedOut = true;
    return;
  }
  // A used-up count ends the questions without a time-out mark.
  if (recorded_ >= limits_.maxElements) return;
  ElementQuery query;
  query.milliseconds = static_cast<uint32_t>(std::floor(left));
  query.silenceMilliseconds = std::min(limits_.windowMilliseconds, query.milliseconds);
  // The source gets the remaining count, so that it need not gather elements that could not be
  // recorded.
  query.maxElements = limits_.maxElements - recorded_;
  query.maxDepth = limits_.maxDepth;
  const ElementAnswer answer = source_.Elements(window, query);
  // A source that reports no time, or an impossible one, still counts the time it was given
  // when it gave up.
  double spent = std::isfinite(answer.milliseconds) ? std::max(answer.milliseconds, 0.0) : 0.0;
  if (answer.outcome == ElementOutcome::kTimedOut)
    spent = std::max(spent, double(query.silenceMilliseconds));
  spentMilliseconds_ += spent;
  switch (answer.outcome) {
    case ElementOutcome::kTimedOut:
      // Whatever elements came with a timed-out answer are dropped.
      snapshot.items[static_cast<size_t>(windowItem)].elementsTimedOut = true;
      return;
    case ElementOutcome::kNone: return;
    case ElementOutcome::kAnswered: break;
  }
  recorded_ += AppendElements(snapshot, windowItem, answer.elements, visiblePart, grabbed,
                              query.maxElements, query.maxDepth);
}
