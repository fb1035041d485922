/*
 * Caps the number of malloc arenas for the whole process through mallopt.
 */
#include "platform/heap_tuning.h"

#include <malloc.h>

namespace platform {

void limit_thread_heaps(int heaps) { ::mallopt(M_ARENA_MAX, heaps); }

}  // namespace platform
