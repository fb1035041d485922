/*
 * Runs numbered items on the calling thread and a set of helpers, all looping over one queue that
 * hands out indexes from an atomic counter. An exception from an item is kept in the queue instead
 * of leaving its thread, and its index holds back later items. The helpers use the queue by
 * reference, so they are joined before the outcome is read from it.
 */
#include "platform/work_threads.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <limits>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace platform {
namespace {

// The items not yet begun, and the first failure.
class WorkQueue {
 public:
  WorkQueue(std::size_t count, const std::function<void(std::size_t)>& work, std::stop_token stop)
      : count_(count), work_(work), stop_(std::move(stop)) {}

  // Does the next item; false when none is left to begin or the item failed.
  bool do_next() {
    if (stop_.stop_requested()) return false;
    const std::size_t item = next_.fetch_add(1);
    if (item >= count_ || item > first_failed_.load()) return false;
    try {
      work_(item);
    } catch (...) {
      std::lock_guard lock(failure_mutex_);
      // Lower items handed out earlier still run: if 7 has failed and 5 then throws too, 5 takes
      // its place as the failure to report.
      if (item < first_failed_.load()) {
        first_failed_.store(item);
        failure_ = std::current_exception();
      }
      return false;
    }
    done_.fetch_add(1);
    return true;
  }
  void do_all() {
    while (do_next()) {
    }
  }
  // Nothing more is begun.
  void stop() {
    // The first store holds back indexes above 0 that were handed out but not begun; the second
    // puts later fetches past the end.
    first_failed_.store(0);
    next_.store(count_);
  }

  std::size_t done() const { return done_.load(); }
  void rethrow_failure() {
    std::lock_guard lock(failure_mutex_);
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  const std::size_t count_;
  const std::function<void(std::size_t)>& work_;
  const std::stop_token stop_;
  std::atomic<std::size_t> next_{0};
  std::atomic<std::size_t> done_{0};
  std::atomic<std::size_t> first_failed_{std::numeric_limits<std::size_t>::max()};
  std::mutex failure_mutex_;
  std::exception_ptr failure_;
};

}  // namespace

bool share_out(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& work,
               const std::function<void(std::size_t)>& progress, std::stop_token stop) {
  WorkQueue queue(count, work, std::move(stop));
  std::size_t reported = 0;
  {
    // The caller is one of the threads: 10 items on 4 threads take 3 helpers, and no items take
    // none, without the subtraction wrapping below 0.
    const std::size_t helpers = std::min<std::size_t>(count, std::max(threads, 1u)) - (count > 0 ? 1 : 0);
    std::vector<std::jthread> workers;
    workers.reserve(helpers);
    for (std::size_t i = 0; i < helpers; ++i) workers.emplace_back([&queue] { queue.do_all(); });
    try {
      while (queue.do_next()) {
        reported = queue.done();
        if (progress) progress(reported);
      }
    } catch (...) {
      // From progress: the workers stop before the exception leaves.
      queue.stop();
      throw;
    }
  }  // the workers are joined here
  // A failed item also leaves the count short, so the failure is rethrown before a short count is
  // taken for a stop.
  queue.rethrow_failure();
  if (queue.done() != count) return false;
  // Helpers may finish items after the caller's last report, so the full count is reported here
  // unless it already was.
  if (reported != count && progress) progress(count);
  return true;
}

}  // namespace platform
