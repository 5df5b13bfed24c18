#pragma once
// The elements without a window of their own, asked of the live windows' accessible objects
// (the client area's, and a top-level window's menu bar).
//
// Another program's accessible object answers through calls into that program, which wait for
// it to take them and may never return when it hangs. The questions are therefore asked on a
// worker thread with a COM apartment of its own. The caller waits as long as the program keeps
// answering, up to the question's time, but no longer than the query's silence after the last
// answered call. A worker still in a call then is left behind: it is told to stop, owns
// everything it touches, and ends by itself once the call it waits in returns; the next
// question starts a new worker. While the caller waits it takes the messages sent to its own
// windows, so that its own windows can be asked too.
//
// Make one source per capture; it is used from one thread.

#include <memory>
#include <thread>

#include "capture/ElementSource.h"

struct ElementWorker;

class LiveElementSource final : public ElementSource {
 public:
  LiveElementSource() = default;
  ~LiveElementSource() override;
  LiveElementSource(const LiveElementSource&) = delete;
  LiveElementSource& operator=(const LiveElementSource&) = delete;

  ElementAnswer Elements(WindowId window, const ElementQuery& query) override;

  // Workers left behind by this source because a question timed out.
  int AbandonedWorkers() const { return abandoned_; }

 private:
  std::shared_ptr<ElementWorker> worker_;
  std::thread thread_;
  int abandoned_ = 0;
};
