#pragma once
// Work shared out among threads: the one way the system runs work on more
// threads than the caller's.

#include <cstddef>
#include <functional>
#include <stop_token>

namespace platform {

// Calls `work(i)` once for each i below `count`, on up to `threads` threads
// (the calling thread among them; thread_budget in processors.h gives the
// number the process may use), the items taken in rising order. The first failure wins: once an
// item has thrown, no item after it is begun; the ones begun finish, and the
// exception of the lowest item that threw is rethrown, so a failure comes out
// as a loop in order would have met it, with every item before it done.
// `progress(n)`, when set, is called on the calling thread with the number of
// items done so far, after each item that thread did and once at the end
// when all were done (none for no items); what it throws stops the others
// and reaches the caller.
//
// Once a stop is requested through `stop`, no item is begun either; the ones
// begun finish. Returns true when every item was done, false when the stop
// came first.
bool share_out(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& work,
               const std::function<void(std::size_t)>& progress = {}, std::stop_token stop = {});

}  // namespace platform
