#pragma once
// Long work off the user-interface thread, waited for on it.

#include <functional>

namespace app {

// Runs `work` on a thread of its own and returns when it has ended,
// rethrowing here what it threw. Meanwhile the calling thread's event loop
// goes on: the program's windows are painted, and calls that the work
// hands to this thread (message boxes) are served. Keeping input out is the
// caller's part (InputBlocker).
void run_in_background(const std::function<void()>& work);

}  // namespace app
