#include "platform/processors.h"

#include <cerrno>

#include <sched.h>
#include <unistd.h>

#include <algorithm>

namespace platform {

unsigned usable_processors() {
  // Masks of more CPUs than a cpu_set_t holds are asked for in a set
  // large enough, doubled until the call takes it.
  for (int cpus = CPU_SETSIZE; cpus <= (1 << 20); cpus *= 2) {
    cpu_set_t* set = CPU_ALLOC(cpus);
    if (!set) break;
    const std::size_t size = CPU_ALLOC_SIZE(cpus);
    CPU_ZERO_S(size, set);
    const bool read = ::sched_getaffinity(0, size, set) == 0;
    const int count = read ? CPU_COUNT_S(size, set) : 0;
    CPU_FREE(set);
    if (read) return static_cast<unsigned>(std::max(1, count));
    if (errno != EINVAL) break;
  }
  const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
  return online > 0 ? static_cast<unsigned>(online) : 1u;
}

unsigned thread_budget(unsigned requested) { return requested != 0 ? requested : usable_processors(); }

}  // namespace platform
