#pragma once
// Reading a file at a given place, without moving any shared position, so
// that several threads can read one open file side by side.

#include <cstddef>
#include <cstdint>

namespace platform {

// Reads `size` bytes at `offset` of the open file `fd` into `buffer`, fewer
// only at the end of the file; how many were read, or -1 on failure.
long read_at(int fd, char* buffer, std::size_t size, std::uint64_t offset);

}  // namespace platform
