#pragma once
// How the C library's allocator serves a process with many threads.

namespace platform {

// Lets the threads share at most `heaps` heaps instead of keeping one each
// for what they allocate briefly. Nothing where the allocator has no such
// setting.
void limit_thread_heaps(int heaps);

}  // namespace platform
