// The processors a process may run on: its affinity mask, not the machine's
// count.

#include <sched.h>

#include <algorithm>
#include <mutex>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "platform/processors.h"
#include "platform/work_threads.h"

namespace {

TEST(Processors, CountsTheAffinityMaskOfTheCaller) {
  cpu_set_t allowed;
  ASSERT_EQ(::sched_getaffinity(0, sizeof allowed, &allowed), 0);
  EXPECT_EQ(platform::usable_processors(), static_cast<unsigned>(CPU_COUNT(&allowed)));

  // A thread cut down to one processor, as taskset would cut a process.
  unsigned seen = 0;
  std::thread([&] {
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
      if (CPU_ISSET(cpu, &allowed)) {
        CPU_SET(cpu, &one);
        break;
      }
    }
    if (::sched_setaffinity(0, sizeof one, &one) == 0) seen = platform::usable_processors();
  }).join();
  EXPECT_EQ(seen, 1u);
}

TEST(Processors, ABudgetGivenStandsAndNoneMeansTheProcessors) {
  EXPECT_EQ(platform::thread_budget(3), 3u);
  EXPECT_EQ(platform::thread_budget(0), platform::usable_processors());
}

// Under an affinity of one processor (taskset -c N), the work runs on the
// calling thread alone.
TEST(ShareOut, UsesNoMoreThreadsThanTheProcessorsTheProcessMayRunOn) {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
  int first = 0;
  while (!CPU_ISSET(first, &allowed)) ++first;
  std::set<std::thread::id> seen;
  unsigned processors = 0;
  std::thread confined([&] {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    processors = platform::thread_budget(0);
    std::mutex seen_mutex;
    platform::share_out(200, std::min(8u, platform::thread_budget(0)), [&](std::size_t) {
      std::lock_guard lock(seen_mutex);
      seen.insert(std::this_thread::get_id());
    });
  });
  confined.join();
  EXPECT_EQ(processors, 1u);
  EXPECT_EQ(seen.size(), 1u);
}

}  // namespace
