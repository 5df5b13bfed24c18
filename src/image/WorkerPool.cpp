#include "image/WorkerPool.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>

namespace {

// One ForEach: the pieces are claimed one by one, by the caller and by the helpers that got to
// it, so a helper that starts late finds nothing left and returns at once.
struct Batch {
  explicit Batch(size_t n, const std::function<void(size_t)>& w) : count(n), work(w) {}

  // Runs pieces until none is left.
  void Drain() {
    for (;;) {
      const size_t i = next.fetch_add(1);
      if (i >= count) return;
      try {
        work(i);
      } catch (...) {
        std::lock_guard<std::mutex> lock(mutex);
        if (!error) error = std::current_exception();
      }
      std::lock_guard<std::mutex> lock(mutex);
      if (++done == count) finished.notify_all();
    }
  }

  const size_t count;
  const std::function<void(size_t)>& work;
  std::atomic<size_t> next{0};
  std::mutex mutex;
  std::condition_variable finished;
  size_t done = 0;
  std::exception_ptr error;
};

}  // namespace

WorkerPool::WorkerPool(unsigned threads) {
  threads = std::clamp(threads, 1u, kMaxThreads);
  workers_.reserve(threads - 1);
  for (unsigned i = 1; i < threads; ++i) workers_.emplace_back([this] { Run(); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : workers_) t.join();
}

WorkerPool& WorkerPool::Shared() {
  static WorkerPool* const pool = new WorkerPool(std::max(1u, std::thread::hardware_concurrency()));
  return *pool;
}

void WorkerPool::Run() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;  // stopping, and nothing left
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    job();
  }
}

void WorkerPool::ForEach(size_t count, const std::function<void(size_t)>& work,
                         unsigned maxThreads) {
  if (count == 0) return;
  unsigned threads = maxThreads == 0 ? this->threads() : std::min(maxThreads, this->threads());
  threads = unsigned(std::min<size_t>(threads, count));
  if (threads <= 1) {
    std::exception_ptr error;
    for (size_t i = 0; i < count; ++i) {
      try {
        work(i);
      } catch (...) {
        if (!error) error = std::current_exception();
      }
    }
    if (error) std::rethrow_exception(error);
    return;
  }
  // The helpers hold the batch too: one that starts after the caller has returned still finds
  // it alive (and nothing left to do).
  auto batch = std::make_shared<Batch>(count, work);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (unsigned i = 1; i < threads; ++i) {
      queue_.push_back([batch] {
        // `work` lives in the caller's frame: touched only while pieces are left, and the
        // caller waits for every piece.
        batch->Drain();
      });
    }
  }
  wake_.notify_all();
  batch->Drain();
  std::unique_lock<std::mutex> lock(batch->mutex);
  batch->finished.wait(lock, [&] { return batch->done == batch->count; });
  if (batch->error) std::rethrow_exception(batch->error);
}

void WorkerPool::Post(std::function<void()> job) {
  if (workers_.empty()) {
    std::thread(std::move(job)).detach();
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(job));
  }
  wake_.notify_one();
}
