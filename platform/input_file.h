#pragma once
// Reading a file that the system takes as input: the entry list, the
// skeletons, the test bench's sample files and stylesheet.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/file_descriptor.h"

namespace platform {

// The largest input file read: far above any real manual (a list of 100,000
// entries is some 10 MB), well below the memory of the machines the system
// runs on, and within what the parser takes in one piece.
inline constexpr std::uint64_t max_input_file_bytes = std::uint64_t{1} << 30;  // 1 GiB

// The whole file as bytes. FileError naming the file when it cannot be
// opened or read, and, before anything is read, when it is not a regular
// file (a FIFO, a device, a socket, a directory) or is larger than
// max_input_file_bytes. Opening does not wait for a FIFO's writer.
std::string read_input_file(const std::string& path);

// The file opened for reading, with the refusals of read_input_file made
// before anything is read, and its size at opening; FileError otherwise.
FileDescriptor open_input_file(const std::string& path, std::uint64_t& size);

// As read_input_file, handing the bytes to `use` a piece at a time instead
// of holding them whole.
void read_input_file_in_pieces(const std::string& path, const std::function<void(std::string_view)>& use);

}  // namespace platform
