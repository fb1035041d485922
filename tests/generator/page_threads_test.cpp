// How many threads a page pass takes: what it is given, within what the
// pass can use.

#include <algorithm>

#include <gtest/gtest.h>

#include "generator/pages/page_pass.h"
#include "platform/processors.h"

namespace {

struct ThreadsCase {
  std::size_t new_pages, pages;
  unsigned budget, threads;
};

TEST(PageThreads, TakesTheBudgetUpToWhatThePassCanUse) {
  for (const ThreadsCase& c : {ThreadsCase{100, 100, 1, 1}, ThreadsCase{100, 100, 3, 3}, ThreadsCase{100, 100, 64, 4},
                               ThreadsCase{0, 100, 6, 6}, ThreadsCase{0, 100, 64, 8}})
    EXPECT_EQ(generator::page_threads(c.new_pages, c.pages, c.budget), c.threads)
        << c.new_pages << " new of " << c.pages << ", budget " << c.budget;
}

TEST(PageThreads, WithoutABudgetTakesTheProcessorsOfTheProcess) {
  EXPECT_EQ(generator::page_threads(0, 100, 0), std::min(platform::usable_processors(), 8u));
}

}  // namespace
