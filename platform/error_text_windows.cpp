#include <cstring>

#include "platform/file_error.h"
#include "platform/japanese_error_text.h"
#include "platform/windows/user_language.h"

namespace platform {

// The Windows C library speaks English alone: a Japanese user gets the
// program's own Japanese texts.
std::string error_text(int error) {
  if (windows::user_reads_japanese()) return japanese_error_text(error);
  return std::strerror(error);
}

}  // namespace platform
