#pragma once
// Work shared out among threads: the one way the system runs work on more
// threads than the caller's.

#include <cstddef>
#include <functional>

namespace platform {

// The processors this process may run on (its affinity, as set by taskset or
// a container), at least one.
unsigned usable_processors();

// Calls `work(i)` once for each i below `count`, on up to `most_threads`
// threads and no more than usable_processors(), the calling thread among
// them; the items are taken in rising order. The first failure wins: once an
// item has thrown, no item after it is begun; the ones begun finish, and the
// exception of the lowest item that threw is rethrown, so a failure comes out
// as a loop in order would have met it, with every item before it done.
// `progress(n)`, when set, is called on the calling thread with the number of
// items done so far, after each item that thread did and once at the end
// when all were done (none for no items); what it throws stops the others
// and reaches the caller.
void share_out(std::size_t count, unsigned most_threads, const std::function<void(std::size_t)>& work,
               const std::function<void(std::size_t)>& progress = {});

}  // namespace platform
