#include "generator/page_workers.h"

#include "generator/run_error.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <limits>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/processors.h"

namespace generator {
namespace {

// New files are linked into their directory one at a time: past four
// threads a pass of new pages gains no time, only spends processor time
// waiting. Pages that are already there are only read and compared, and
// that goes on gaining up to about eight.
constexpr unsigned max_threads_for_new_pages = 4;
constexpr unsigned max_threads_for_present_pages = 8;

class PageQueue {
 public:
  PageQueue(std::size_t count, const std::function<void(std::size_t)>& make_page, std::stop_token stop)
      : count_(count), make_page_(make_page), stop_(std::move(stop)) {}

  // Makes the next page; false when none is left to begin or the page
  // failed.
  bool make_next() {
    if (stop_.stop_requested()) return false;
    const std::size_t page = next_.fetch_add(1);
    if (page >= count_ || page > first_failed_.load()) return false;
    try {
      make_page_(page);
    } catch (...) {
      std::lock_guard lock(failure_mutex_);
      if (page < first_failed_.load()) {
        first_failed_.store(page);
        failure_ = std::current_exception();
      }
      return false;
    }
    done_.fetch_add(1);
    return true;
  }
  void make_all() {
    while (make_next()) {
    }
  }
  // Nothing more is begun.
  void stop() { first_failed_.store(0); next_.store(count_); }

  std::size_t done() const { return done_.load(); }
  void rethrow_failure() {
    std::lock_guard lock(failure_mutex_);
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  const std::size_t count_;
  const std::function<void(std::size_t)>& make_page_;
  const std::stop_token stop_;
  std::atomic<std::size_t> next_{0};
  std::atomic<std::size_t> done_{0};
  std::atomic<std::size_t> first_failed_{std::numeric_limits<std::size_t>::max()};
  std::mutex failure_mutex_;
  std::exception_ptr failure_;
};

}  // namespace

void make_pages(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& make_page,
                const std::function<void(std::size_t)>& pages_done, std::stop_token stop) {
  PageQueue queue(count, make_page, stop);
  std::size_t reported = 0;
  {
    const std::size_t helpers = std::min<std::size_t>(count, std::max(threads, 1u)) - (count > 0 ? 1 : 0);
    std::vector<std::jthread> workers;
    workers.reserve(helpers);
    for (std::size_t i = 0; i < helpers; ++i) workers.emplace_back([&queue] { queue.make_all(); });
    try {
      while (queue.make_next()) {
        reported = queue.done();
        pages_done(reported);
      }
    } catch (...) {
      // From pages_done: the workers stop before the exception leaves.
      queue.stop();
      throw;
    }
  }  // the workers are joined here
  queue.rethrow_failure();
  if (queue.done() != count) throw RunStopped();
  if (reported != count) pages_done(count);
}

unsigned page_threads(std::size_t new_pages, std::size_t pages, unsigned budget) {
  const unsigned most = new_pages * 2 > pages ? max_threads_for_new_pages : max_threads_for_present_pages;
  return std::clamp(platform::thread_budget(budget), 1u, most);
}

}  // namespace generator
