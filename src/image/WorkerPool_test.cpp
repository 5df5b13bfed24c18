/*
 * Checks the pool through its public calls: that ForEach runs each piece once, on the permitted
 * number of threads, and passes on a piece's exception, and that jobs given to Post can call
 * ForEach themselves. Most tests build their own pool per case, so the thread count is fixed by
 * the case and not by the machine; the last one looks at the shared pool. The pieces report
 * through atomics or under a mutex, since they run on several threads at once.
 */
#include "image/WorkerPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

TEST(WorkerPool, EveryPieceRunsExactlyOnce) {
  struct Case {
    unsigned poolThreads;
    size_t count;
    unsigned maxThreads;
  };
  // The edges of the thread choice in ForEach: no pieces, a pool without workers, a single piece,
  // fewer pieces than threads (3 on 16), and a limit above the pool's size, where 99 comes down to
  // 3.
  const Case cases[] = {{1, 0, 0},   {1, 7, 0},  {4, 1, 0},     {4, 100, 0},
                        {4, 100, 2}, {16, 3, 0}, {16, 1000, 0}, {3, 50, 99}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.poolThreads) + " threads, " + std::to_string(c.count) +
                 " pieces, at most " + std::to_string(c.maxThreads));
    WorkerPool pool(c.poolThreads);
    EXPECT_EQ(pool.threads(), c.poolThreads);
    std::vector<std::atomic<int>> runs(c.count);
    pool.ForEach(
        c.count, [&](size_t i) { runs[i].fetch_add(1); }, c.maxThreads);
    for (size_t i = 0; i < c.count; ++i) EXPECT_EQ(runs[i].load(), 1) << "piece " << i;
  }
}

TEST(WorkerPool, PiecesRunAtTheSameTimeOnAsManyThreadsAsAllowed) {
  struct Case {
    unsigned poolThreads, maxThreads, expected;  // expected: threads the pieces run on
  };
  // The last case asks for 21 threads and gets 16, the constructor's upper bound. With {8, 3, 3}
  // the limit of the call decides, not the pool's size.
  const Case cases[] = {{4, 0, 4}, {8, 3, 3}, {1, 0, 1}, {WorkerPool::kMaxThreads + 5, 0, 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.poolThreads) + " threads, at most " +
                 std::to_string(c.maxThreads));
    WorkerPool pool(c.poolThreads);
    EXPECT_EQ(pool.threads(), std::min(c.poolThreads, WorkerPool::kMaxThreads));
    // Each piece waits (a bounded time) until as many pieces as threads have started: that
    // happens only when they run side by side.
    std::atomic<unsigned> started{0};
    std::mutex mutex;
    std::set<std::thread::id> ids;
    std::atomic<bool> allMet{true};
    // As many pieces as expected threads: a waiting piece holds its thread, so each thread can
    // take just one, and the set of ids must reach the expected size.
    pool.ForEach(
        c.expected,
        [&](size_t) {
          {
            std::lock_guard<std::mutex> lock(mutex);
            ids.insert(std::this_thread::get_id());
          }
          started.fetch_add(1);
          const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
          // The deadline turns a pool that runs too few pieces side by side into a failed check
          // instead of a test that hangs.
          while (started.load() < c.expected && std::chrono::steady_clock::now() < until) {
            std::this_thread::yield();
          }
          if (started.load() < c.expected) allMet = false;
        },
        c.maxThreads);
    EXPECT_TRUE(allMet.load());
    EXPECT_EQ(ids.size(), size_t{c.expected});
    // Many more pieces than allowed threads: never more at once than allowed.
    std::atomic<unsigned> active{0}, most{0};
    pool.ForEach(
        size_t{c.expected} * 8,
        [&](size_t) {
          const unsigned now = active.fetch_add(1) + 1;
          unsigned seen = most.load();
          // Raises the maximum without a lock: a failed exchange reloads `seen`, and the loop ends
          // once another thread has stored a value at least as high as `now`.
          while (now > seen && !most.compare_exchange_weak(seen, now)) {
          }
          // The pause keeps a piece active long enough for the others to overlap with it, so that
          // too many threads would show in the maximum.
          std::this_thread::sleep_for(std::chrono::milliseconds(2));
          active.fetch_sub(1);
        },
        c.maxThreads);
    EXPECT_LE(most.load(), c.expected);
  }
}

TEST(WorkerPool, APostedJobMaySplitItsOwnWorkWhileTheWorkersAreBusy) {
  // With 1 there are no workers, and each posted job gets a thread of its own; with 2, a single
  // worker has to get through three jobs.
  for (unsigned threads : {1u, 2u, 4u}) {
    SCOPED_TRACE(threads);
    WorkerPool pool(threads);
    std::vector<std::promise<size_t>> done(threads + 1);
    std::vector<std::future<size_t>> results;
    for (auto& p : done) results.push_back(p.get_future());
    // More jobs than workers, each splitting into pieces: the pieces of a job whose helpers
    // never get a thread run on the job's own thread.
    for (auto& p : done) {
      pool.Post([&pool, &p] {
        std::atomic<size_t> sum{0};
        pool.ForEach(64, [&](size_t i) { sum.fetch_add(i); });
        p.set_value(sum.load());
      });
    }
    for (auto& r : results) {
      ASSERT_EQ(r.wait_for(std::chrono::seconds(60)), std::future_status::ready);
      // The sum of 0 to 63 is 2016; a piece left out (other than 0) or run twice would change it.
      EXPECT_EQ(r.get(), size_t{64 * 63 / 2});
    }
  }
}

TEST(WorkerPool, AThrowingPieceReachesTheCallerAfterTheOthersRan) {
  // One thread takes the plain loop in ForEach, four take the shared batch; both must hold the
  // exception back until the remaining pieces have run.
  for (unsigned threads : {1u, 4u}) {
    SCOPED_TRACE(threads);
    WorkerPool pool(threads);
    std::atomic<int> ran{0};
    EXPECT_THROW(pool.ForEach(40,
                              [&](size_t i) {
                                // Counted before the throw, so the failing piece is part of the 40
                                // as well.
                                ran.fetch_add(1);
                                if (i == 5) throw std::runtime_error("piece 5");
                              }),
                 std::runtime_error);
    EXPECT_EQ(ran.load(), 40);
    // The pool still works afterwards.
    std::atomic<int> again{0};
    pool.ForEach(10, [&](size_t) { again.fetch_add(1); });
    EXPECT_EQ(again.load(), 10);
  }
}

TEST(WorkerPool, TheProgramsPoolHasTheMachinesThreadsUpToTheLimit) {
  // hardware_concurrency may return 0 when the number is unknown; that counts as one thread, as it
  // does in Shared.
  const unsigned machine = std::max(1u, std::thread::hardware_concurrency());
  EXPECT_EQ(WorkerPool::Shared().threads(), std::min(machine, WorkerPool::kMaxThreads));
  EXPECT_EQ(&WorkerPool::Shared(), &WorkerPool::Shared());
}
