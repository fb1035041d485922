// The page pass shares its pages out among threads; what comes out must be
// what a loop over the entries in order gives: every page, the warnings and
// the first failure in entry order, the progress on the calling thread.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <stop_token>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "generator/entry_file_name.h"
#include "generator/page_workers.h"
#include "generator/run_error.h"
#include "platform/text_file.h"
#include "tests/generator/manual_fixture.h"
#include "tests/support/file_identity.h"

namespace {

using namespace generator_testing;
using testing_support::FileIdentity;
using testing_support::identity_of;

// Every call of pages_done, and whether each came on the calling thread.
struct Progress {
  std::vector<std::size_t> counts;
  bool on_caller = true;
  std::thread::id caller = std::this_thread::get_id();
  void operator()(std::size_t done) {
    on_caller = on_caller && std::this_thread::get_id() == caller;
    counts.push_back(done);
  }
};

class MakePagesEveryPage : public testing::TestWithParam<std::pair<std::size_t, unsigned>> {};

TEST_P(MakePagesEveryPage, MakesEachOnceAndReportsProgressOnTheCallingThread) {
  const auto [count, threads] = GetParam();
  std::vector<std::atomic<int>> made(count);
  Progress progress;
  generator::make_pages(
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

INSTANTIATE_TEST_SUITE_P(Generator, MakePagesEveryPage,
                         testing::Values(std::pair{0u, 4u}, std::pair{1u, 4u}, std::pair{3u, 8u},
                                         std::pair{100u, 1u}, std::pair{100u, 4u}, std::pair{2000u, 8u}));

TEST(MakePages, TheLowestFailingPageIsRethrownWithEveryPageBeforeItMade) {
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
      generator::make_pages(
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

TEST(MakePages, AnExceptionFromTheProgressStopsEveryThread) {
  std::atomic<std::size_t> made{0};
  std::atomic<bool> thrown{false};
  const std::thread::id caller = std::this_thread::get_id();
  EXPECT_THROW(generator::make_pages(
                   100000, 4,
                   [&](std::size_t) {
                     // The helpers hold back until the progress has thrown, so
                     // that they cannot have made every page first where
                     // starting a thread is slow; the bound only guards against
                     // a hang.
                     for (int i = 0; std::this_thread::get_id() != caller && !thrown && i < 10000; ++i)
                       std::this_thread::sleep_for(std::chrono::milliseconds(1));
                     ++made;
                   },
                   [&](std::size_t done) {
                     if (done < 10) return;
                     thrown = true;
                     throw std::runtime_error("stopped");
                   }),
               std::runtime_error);
  EXPECT_LT(made.load(), 100000u);
}

// A stop begins no more pages: the ones begun finish, and the run is told
// it stopped.
TEST(MakePages, AStopRequestBeginsNoMorePagesAndFinishesTheOnesBegun) {
  for (const unsigned threads : {1u, 4u}) {
    for (const std::size_t stop_at : {std::size_t{0}, std::size_t{10}}) {
      SCOPED_TRACE("threads " + std::to_string(threads) + ", stop at page " + std::to_string(stop_at));
      std::stop_source stop;
      if (stop_at == 0) stop.request_stop();
      std::atomic<std::size_t> begun{0}, finished{0};
      std::vector<std::atomic<int>> made(100000);
      EXPECT_THROW(generator::make_pages(
                       made.size(), threads,
                       [&](std::size_t page) {
                         ++begun;
                         if (page == stop_at) stop.request_stop();
                         ++made[page];
                         ++finished;
                       },
                       [](std::size_t) {}, stop.get_token()),
                   generator::RunStopped);
      EXPECT_EQ(begun.load(), finished.load());
      EXPECT_LT(finished.load(), made.size());
      EXPECT_LE(finished.load(), stop_at + threads);
      for (std::size_t page = 0; page < made.size(); ++page) ASSERT_LE(made[page].load(), 1) << page;
    }
  }
}

TEST(MakePages, AStopAfterTheLastPageIsNoStop) {
  std::stop_source stop;
  std::size_t made = 0;
  generator::make_pages(
      5, 1, [&](std::size_t) { ++made; },
      [&](std::size_t done) {
        if (done == 5) stop.request_stop();
      },
      stop.get_token());
  EXPECT_EQ(made, 5u);
}

std::string entries_with_missing_references(int count) {
  std::string entries;
  for (int i = 1; i <= count; ++i)
    entries += "<e><title>t" + std::to_string(i) + "</title><seealso>missing" + std::to_string(i) + "</seealso></e>";
  return entry_list(entries);
}

TEST_F(ManualTest, ManyPagesGiveTheirWarningsAndProgressInEntryOrder) {
  std::vector<std::pair<std::size_t, std::size_t>> calls;
  module.on_pages_written = [&](std::size_t written, std::size_t total) { calls.emplace_back(written, total); };
  generator::ManualReport report = run(entries_with_missing_references(300));
  const std::vector<std::string> warnings = entry_list_warnings(report);
  ASSERT_EQ(warnings.size(), 300u);
  for (std::size_t i = 0; i < 300; ++i) {
    EXPECT_EQ(warnings[i], "1: 関連項目 \"missing" + std::to_string(i + 1) + "\" に一致する項目がありません (" +
                               generator::entry_file_name(i + 1) + ")");
    EXPECT_TRUE(out.exists(generator::entry_file_name(i + 1)));
  }
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back(), std::make_pair(std::size_t{300}, std::size_t{300}));
}

TEST_F(ManualTest, AFailingPageStopsThePassAtTheFirstInEntryOrder) {
  std::filesystem::create_directory(out.path() / "a012.html");
  std::filesystem::create_directory(out.path() / "a005.html");
  try {
    run(entries_with_missing_references(40));
    ADD_FAILURE() << "no error";
  } catch (const generator::RunError& error) {
    EXPECT_EQ(error.diagnostic().path, out.file("a005.html"));
  }
  for (int i = 1; i < 5; ++i) EXPECT_TRUE(std::filesystem::is_regular_file(out.path() / generator::entry_file_name(i)));
}

TEST_F(ManualTest, ARunOverTheSameInputRewritesOnlyThePagesThatChange) {
  const std::string first = entry_list("<e><title>a</title><arguments>x</arguments></e>"
                                       "<e><title>b</title><description>old</description><seealso>a</seealso></e>"
                                       "<e><title>c</title><seealso>b</seealso></e>");
  run(first);
  const std::vector<std::string> names{"index.html", "a001.html", "a002.html", "a003.html"};
  std::vector<FileIdentity> before;
  for (const auto& name : names) before.push_back(identity_of(out.file(name)));

  run(first);
  for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(identity_of(out.file(names[i])), before[i]) << names[i];

  std::string changed = first;
  changed.replace(changed.find("old"), 3, "new");
  run(changed);
  for (std::size_t i = 0; i < names.size(); ++i)
    EXPECT_EQ(identity_of(out.file(names[i])) == before[i], names[i] != "a002.html") << names[i];
  EXPECT_NE(out.read("a002.html").find("<pre>new</pre>"), std::string::npos);
}

}  // namespace
