/*
 * Writes trace lines to standard error unless NDEBUG is defined.
 */
#include "platform/debug_trace.h"

#include <iostream>

namespace platform {

void StderrTrace::write(const std::string& line) {
#ifndef NDEBUG
  std::cerr << line << '\n';
#else
  (void)line;
#endif
}

}  // namespace platform
