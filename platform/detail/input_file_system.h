#pragma once
// What input_file.cpp asks of the system, one file for each system
// (input_file_posix.cpp, input_file_windows.cpp).

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/file_descriptor.h"
#include "platform/input_file.h"

namespace platform::detail {

// `path` opened for reading, its version at opening in `version`; FileError
// when it cannot be opened, is not a regular file or is larger than
// max_input_file_bytes.
FileDescriptor open_input(const std::string& path, FileVersion& version);

// Up to `count` bytes at `offset` of the open file, fewer only at its end;
// FileError naming `path` when they cannot be read.
std::size_t read_input_at(int fd, const std::string& path, std::uint64_t offset, char* buffer, std::size_t count);

// What the file system says of the open file now; FileError naming `path`.
FileVersion version_now(int fd, const std::string& path);

// The reason given for a file larger than max_input_file_bytes.
std::string too_large(std::uint64_t size);

}  // namespace platform::detail
