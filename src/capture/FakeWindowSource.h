#pragma once
// A hand-made window hierarchy for the tests of the snapshot and the target list. Windows
// can be made to close in the middle of a walk, and a sibling chain can be bent back on
// itself, as a live hierarchy that changes while it is read would do.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "capture/WindowSource.h"

enum class WindowQuery {
  kFirstChild,
  kNextSibling,
  kCaption,
  kClassName,
  kStyle,
  kControlId,
  kVisible,
  kMinimized,
  kWindowRect,
  kFrameBounds,
};

class FakeWindowSource final : public WindowSource {
 public:
  struct Window {
    std::u16string caption;
    std::u16string className = u"Static";
    uint32_t style = 0;
    int32_t controlId = 0;
    int visible = 1;
    bool minimized = false;
    Rect rect;
    std::optional<Rect> frame;  // frame bounds, when they differ from the window rectangle
  };

  explicit FakeWindowSource(const Rect& screen) {
    Window desktop;
    desktop.className = u"#32769";
    desktop.rect = screen;
    nodes_.push_back(Node{desktop, kNoWindow, {}, 0, false, std::nullopt});
  }

  WindowId Desktop() const { return 1; }

  // Adds `window` as the bottom child of `parent` in z-order.
  WindowId Add(WindowId parent, Window window) {
    const WindowId id = nodes_.size() + 1;
    const size_t indexInParent = NodeOf(parent).children.size();
    nodes_.push_back(Node{std::move(window), parent, {}, indexInParent, false, std::nullopt});
    NodeOf(parent).children.push_back(id);
    return id;
  }

  // `victim` and its descendants close just before `query` about `watched` is answered.
  void VanishWhen(WindowQuery query, WindowId watched, WindowId victim) {
    triggers_.push_back(Trigger{query, watched, victim, false});
  }

  // The window below `from` in z-order becomes `to`, whatever the children lists say.
  void RedirectNextSibling(WindowId from, WindowId to) { NodeOf(from).nextOverride = to; }

  WindowId DesktopWindow() const override { return Desktop(); }

  WindowId FirstChild(WindowId window) const override {
    if (!Answers(WindowQuery::kFirstChild, window)) return kNoWindow;
    return FirstLiveFrom(NodeOf(window).children, 0);
  }

  WindowId NextSibling(WindowId window) const override {
    if (!Answers(WindowQuery::kNextSibling, window)) return kNoWindow;
    const Node& node = NodeOf(window);
    if (node.nextOverride) return *node.nextOverride;
    if (node.parent == kNoWindow) return kNoWindow;
    return FirstLiveFrom(NodeOf(node.parent).children, node.indexInParent + 1);
  }

  std::optional<std::u16string> Caption(WindowId window) const override {
    if (!Answers(WindowQuery::kCaption, window)) return std::nullopt;
    return NodeOf(window).window.caption;
  }

  std::optional<std::u16string> ClassName(WindowId window) const override {
    if (!Answers(WindowQuery::kClassName, window)) return std::nullopt;
    return NodeOf(window).window.className;
  }

  std::optional<uint32_t> Style(WindowId window) const override {
    if (!Answers(WindowQuery::kStyle, window)) return std::nullopt;
    return NodeOf(window).window.style;
  }
  std::optional<int32_t> ControlId(WindowId window) const override {
    if (!Answers(WindowQuery::kControlId, window)) return std::nullopt;
    return NodeOf(window).window.controlId;
  }

  int VisibleFlag(WindowId window) const override {
    if (!Answers(WindowQuery::kVisible, window)) return 0;
    return NodeOf(window).window.visible;
  }

  std::optional<bool> IsMinimized(WindowId window) const override {
    if (!Answers(WindowQuery::kMinimized, window)) return std::nullopt;
    return NodeOf(window).window.minimized;
  }

  std::optional<Rect> WindowRect(WindowId window) const override {
    if (!Answers(WindowQuery::kWindowRect, window)) return std::nullopt;
    return NodeOf(window).window.rect;
  }

  std::optional<Rect> FrameBounds(WindowId window) const override {
    if (!Answers(WindowQuery::kFrameBounds, window)) return std::nullopt;
    const Window& w = NodeOf(window).window;
    return w.frame ? *w.frame : w.rect;
  }

 private:
  struct Node {
    Window window;
    WindowId parent;
    std::vector<WindowId> children;
    size_t indexInParent;
    bool gone;
    std::optional<WindowId> nextOverride;
  };

  struct Trigger {
    WindowQuery query;
    WindowId watched;
    WindowId victim;
    bool fired;
  };

  Node& NodeOf(WindowId id) { return nodes_.at(id - 1); }
  const Node& NodeOf(WindowId id) const { return nodes_.at(id - 1); }

  bool Exists(WindowId id) const { return id != kNoWindow && id <= nodes_.size(); }

  // Fires the triggers watching this query, then tells whether the window still answers.
  bool Answers(WindowQuery query, WindowId window) const {
    for (Trigger& trigger : triggers_) {
      if (!trigger.fired && trigger.query == query && trigger.watched == window) {
        trigger.fired = true;
        Close(trigger.victim);
      }
    }
    return Exists(window) && !NodeOf(window).gone;
  }

  void Close(WindowId victim) const {
    std::vector<WindowId> pending{victim};
    while (!pending.empty()) {
      const WindowId id = pending.back();
      pending.pop_back();
      Node& node = nodes_.at(id - 1);
      node.gone = true;
      pending.insert(pending.end(), node.children.begin(), node.children.end());
    }
  }

  WindowId FirstLiveFrom(const std::vector<WindowId>& siblings, size_t from) const {
    for (size_t i = from; i < siblings.size(); ++i) {
      if (!NodeOf(siblings[i]).gone) return siblings[i];
    }
    return kNoWindow;
  }

  mutable std::vector<Node> nodes_;
  mutable std::vector<Trigger> triggers_;
};
