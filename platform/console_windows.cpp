// The Windows side of console.h: a console redraws a line on "\r" whatever
// TERM says, and a console window has no TERM at all.

#include <windows.h>

#include "platform/console.h"

namespace platform {

bool standard_error_redraws_in_place() {
  const HANDLE handle = ::GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode);
}

}  // namespace platform
