#include <cstring>

#include "platform/file_error.h"

namespace platform {

// The C library's text, from its catalogue of the locale's language.
std::string error_text(int error) { return std::strerror(error); }

}  // namespace platform
