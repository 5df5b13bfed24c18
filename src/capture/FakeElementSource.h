#pragma once
// Hand-made answers of windows' accessible objects for the tests of the element entries: each
// window answers what it was given, in the time it was given, and every question is noted.

#include <map>
#include <utility>
#include <vector>

#include "capture/ElementSource.h"

class FakeElementSource final : public ElementSource {
 public:
  // `window` answers `answer`; a window without one answers kNone in no time. An answer of
  // kTimedOut stands for a program that hangs: it costs the query's silence.
  void Answer(WindowId window, ElementAnswer answer) { answers_[window] = std::move(answer); }

  ElementAnswer Elements(WindowId window, const ElementQuery& query) override {
    asked_.emplace_back(window, query);
    const auto found = answers_.find(window);
    if (found == answers_.end()) return ElementAnswer{};
    ElementAnswer answer = found->second;
    // A real source gathers no more than it is allowed to, and gives up at the query's time.
    if (answer.elements.size() > query.maxElements) answer.elements.resize(query.maxElements);
    if (answer.outcome == ElementOutcome::kTimedOut) {
      answer = ElementAnswer{ElementOutcome::kTimedOut, {}, double(query.silenceMilliseconds)};
    } else if (answer.milliseconds > query.milliseconds) {
      answer = ElementAnswer{ElementOutcome::kTimedOut, {}, double(query.milliseconds)};
    }
    return answer;
  }

  const std::vector<std::pair<WindowId, ElementQuery>>& Asked() const { return asked_; }

 private:
  std::map<WindowId, ElementAnswer> answers_;
  std::vector<std::pair<WindowId, ElementQuery>> asked_;
};
