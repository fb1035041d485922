// Work shared out among threads must come out as a loop over the items in
// order: each item once, the first failure in item order with every item
// before it done, the progress on the calling thread. That it starts no
// more threads than the processors the process may run on is tested with
// the processors themselves.

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <chrono>
#include <stop_token>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/work_threads.h"

namespace {

// Every call of progress, and whether each came on the calling thread.
struct Progress {
  std::vector<std::size_t> counts;
  bool on_caller = true;
  std::thread::id caller = std::this_thread::get_id();
  void operator()(std::size_t done) {
    on_caller = on_caller && std::this_thread::get_id() == caller;
    counts.push_back(done);
  }
};

class ShareOutEveryItem : public testing::TestWithParam<std::pair<std::size_t, unsigned>> {};

TEST_P(ShareOutEveryItem, MakesEachOnceAndReportsProgressOnTheCallingThread) {
  const auto [count, threads] = GetParam();
  std::vector<std::atomic<int>> made(count);
  Progress progress;
  platform::share_out(
      count, threads, [&](std::size_t page) { ++made.at(page); }, [&](std::size_t done) { progress(done); });
  for (std::size_t page = 0; page < count; ++page) EXPECT_EQ(made[page].load(), 1) << page;
  EXPECT_TRUE(progress.on_caller);
  EXPECT_TRUE(std::is_sorted(progress.counts.begin(), progress.counts.end()));
  if (count == 0) {
    EXPECT_TRUE(progress.counts.empty());
  } else {
    ASSERT_FALSE(progress.counts.empty());
    EXPECT_EQ(progress.counts.back(), count);
    EXPECT_EQ(std::count(progress.counts.begin(), progress.counts.end(), count), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Platform, ShareOutEveryItem,
                         testing::Values(std::pair{0u, 4u}, std::pair{1u, 4u}, std::pair{3u, 8u},
                                         std::pair{100u, 1u}, std::pair{100u, 4u}, std::pair{2000u, 8u}));

TEST(ShareOut, TheLowestFailingItemIsRethrownWithEveryItemBeforeItDone) {
  struct Case {
    std::vector<std::size_t> failing;
    unsigned threads;
  };
  const Case cases[] = {{{0}, 4}, {{57}, 1}, {{57}, 4}, {{57, 12}, 8}, {{99}, 8}};
  for (const Case& c : cases) {
    const std::size_t first = *std::min_element(c.failing.begin(), c.failing.end());
    SCOPED_TRACE("first failing page " + std::to_string(first) + ", threads " + std::to_string(c.threads));
    std::vector<std::atomic<int>> made(100);
    try {
      platform::share_out(
          100, c.threads,
          [&](std::size_t page) {
            if (std::find(c.failing.begin(), c.failing.end(), page) != c.failing.end())
              throw std::runtime_error("page " + std::to_string(page));
            ++made[page];
          },
          [](std::size_t) {});
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(error.what(), "page " + std::to_string(first));
    }
    for (std::size_t page = 0; page < first; ++page) EXPECT_EQ(made[page].load(), 1) << page;
    for (std::size_t page = first; page < 100; ++page) EXPECT_LE(made[page].load(), 1) << page;
  }
}

// What the progress throws stops the helpers too: they begin nothing once
// the exception has reached the sharer. The helpers hold back until the
// progress has thrown, and every item they do after it takes a millisecond,
// so that they would need over half a minute for the rest on their own; the
// exception reaches the sharer long before, however slowly the system
// unwinds it. Only a sharer that let them run on does every item.
TEST(ShareOut, AnExceptionFromTheProgressStopsEveryThread) {
  constexpr std::size_t count = 100000;
  constexpr unsigned threads = 4;
  std::atomic<std::size_t> made{0};
  std::atomic<bool> thrown{false};
  const std::thread::id caller = std::this_thread::get_id();
  // Waits by the clock: some systems cut a sleep short.
  const auto wait_until = [](auto done, std::chrono::steady_clock::time_point deadline) {
    while (!done() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::microseconds(200));
  };
  EXPECT_THROW(platform::share_out(
                   count, threads,
                   [&](std::size_t) {
                     if (std::this_thread::get_id() != caller) {
                       // The deadline only guards against a hang.
                       const auto start = std::chrono::steady_clock::now();
                       wait_until([&] { return thrown.load(); }, start + std::chrono::seconds(10));
                       wait_until([] { return false; }, std::chrono::steady_clock::now() + std::chrono::milliseconds(1));
                     }
                     ++made;
                   },
                   [&](std::size_t done) {
                     if (done < 10) return;
                     thrown = true;
                     throw std::runtime_error("stopped");
                   }),
               std::runtime_error);
  EXPECT_LT(made.load(), count);
}


// A stop begins no more items: the ones begun finish, and the caller is
// told the work stopped.
TEST(ShareOut, AStopRequestBeginsNoMoreItemsAndFinishesTheOnesBegun) {
  for (const unsigned threads : {1u, 4u}) {
    for (const std::size_t stop_at : {std::size_t{0}, std::size_t{10}}) {
      SCOPED_TRACE("threads " + std::to_string(threads) + ", stop at page " + std::to_string(stop_at));
      std::stop_source stop;
      if (stop_at == 0) stop.request_stop();
      std::atomic<std::size_t> begun{0}, finished{0}, begun_after_stop{0};
      std::vector<std::atomic<int>> made(100000);
      EXPECT_FALSE(platform::share_out(
          made.size(), threads,
          [&](std::size_t page) {
            if (stop.stop_requested()) ++begun_after_stop;
            ++begun;
            if (page == stop_at) stop.request_stop();
            ++made[page];
            ++finished;
          },
          [](std::size_t) {}, stop.get_token()));
      EXPECT_EQ(begun.load(), finished.load());
      EXPECT_LT(finished.load(), made.size());
      // Items taken before the stop may run in any order with the one that
      // asks for it; after it, each thread begins at most the one it had
      // already taken.
      if (stop_at == 0) EXPECT_EQ(begun.load(), 0u);
      EXPECT_LT(begun_after_stop.load(), threads);
      for (std::size_t page = 0; page < made.size(); ++page) ASSERT_LE(made[page].load(), 1) << page;
    }
  }
}

TEST(ShareOut, AStopAfterTheLastItemIsNoStop) {
  std::stop_source stop;
  std::size_t made = 0;
  EXPECT_TRUE(platform::share_out(
      5, 1, [&](std::size_t) { ++made; },
      [&](std::size_t done) {
        if (done == 5) stop.request_stop();
      },
      stop.get_token()));
  EXPECT_EQ(made, 5u);
}

}  // namespace
