#include "platform/heap_tuning.h"

namespace platform {

// The Windows heap has no per-thread arenas to limit.
void limit_thread_heaps(int) {}

}  // namespace platform
