#pragma once
// write_file_atomically with the call that gives a replacement the mode of
// the file it replaces named, so that a test can stand in for a file
// system that keeps no modes.

#include <string>
#include <string_view>

#include <sys/types.h>

#include "platform/output_file.h"

namespace platform::detail {

// Sets the mode of an open file: 0, or -1 with errno set, as fchmod.
using ChangeMode = int (*)(int fd, mode_t mode);

void write_file_atomically(const std::string& path, std::string_view bytes, PriorFile prior, ChangeMode change_mode);

}  // namespace platform::detail
