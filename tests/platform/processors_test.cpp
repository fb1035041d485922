// The processors a process may run on: its affinity mask, not the machine's
// count.

#include <sched.h>

#include <thread>

#include <gtest/gtest.h>

#include "platform/processors.h"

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

}  // namespace
