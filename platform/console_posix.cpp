// The POSIX side of console.h: a terminal of a known type.

#include <cstdlib>

#include <unistd.h>

#include "platform/console.h"

namespace platform {

bool standard_error_redraws_in_place() {
  return terminal_redraws_in_place(::isatty(STDERR_FILENO) == 1, std::getenv("TERM"));
}

}  // namespace platform
