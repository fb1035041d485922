// The Windows side of processors.h: the processors of the process's
// affinity mask.

#include <bit>

#include <windows.h>

#include "platform/processors.h"

namespace platform {

unsigned usable_processors() {
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  if (::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system) && process != 0)
    return static_cast<unsigned>(std::popcount(static_cast<unsigned long long>(process)));
  SYSTEM_INFO info{};
  ::GetSystemInfo(&info);
  return info.dwNumberOfProcessors > 0 ? info.dwNumberOfProcessors : 1u;
}

unsigned thread_budget(unsigned requested) { return requested != 0 ? requested : usable_processors(); }

}  // namespace platform
