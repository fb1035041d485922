#pragma once
// How many processors this process may run on: the CPUs of its affinity
// mask, which a container, taskset or a batch system may have cut below the
// machine's count.

namespace platform {

// At least 1.
unsigned usable_processors();

// `requested` when it is given (not 0), else usable_processors(): the
// number of threads work may share out among at most.
unsigned thread_budget(unsigned requested);

}  // namespace platform
