#pragma once
// A few threads for picture work that splits into independent pieces (PNG bands, rows), and
// for work that goes on while the user does something else (the clipboard's PNG).
//
// ForEach runs on the calling thread too and only hands pieces to the workers that are idle,
// so a piece may itself call ForEach (a job posted to the pool that encodes in parallel)
// without waiting on the threads it occupies. What each piece computes must not depend on
// which thread runs it: the pool gives no order.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class WorkerPool {
 public:
  // The most threads a pool runs, the calling thread included; more seldom pay on a picture.
  static constexpr unsigned kMaxThreads = 16;

  // `threads` in all, the calling thread included (1: everything on the caller), at most
  // kMaxThreads.
  explicit WorkerPool(unsigned threads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // The program's pool: as many threads as the machine has, up to kMaxThreads. Made at first
  // use and never destroyed, so a job still running at exit does not hold the exit up.
  static WorkerPool& Shared();

  unsigned threads() const { return unsigned(workers_.size()) + 1; }

  // work(i) for every i in [0, count), on at most `maxThreads` threads (0: all of the pool's);
  // returns when every call has returned. An exception of a call is passed on after the others
  // have ended (the first one, when several throw).
  void ForEach(size_t count, const std::function<void(size_t)>& work, unsigned maxThreads = 0);

  // Runs `job` on one of the workers, or on a thread of its own for a pool of one thread.
  void Post(std::function<void()> job);

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};
