#pragma once
// Reading a file that the system takes as input: the entry list, the
// skeletons, the test bench's sample files and stylesheet.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_descriptor.h"
#include "platform/file_error.h"

namespace platform {

// The largest input file read: far above any real manual (a list of 100,000
// entries is some 10 MB), well below the memory of the machines the system
// runs on, and within what the parser takes in one piece.
inline constexpr std::uint64_t max_input_file_bytes = std::uint64_t{1} << 30;  // 1 GiB

// What the file system says of an open file that changes when its bytes
// change: a write moves the change time, a write that keeps the size
// included, and nothing can set it back.
struct FileVersion {
  std::uint64_t size = 0;
  std::int64_t mtime_ns = 0;
  std::int64_t ctime_ns = 0;
  bool operator==(const FileVersion&) const = default;
};

// An input file opened once, so that every read of it, however many, reads
// the same file even when another takes its name meanwhile. Reads go by
// offset and share no file position, so that several threads may read at
// once. A file that cannot be opened, or is refused, is still an
// InputFile: its first read throws the FileError of the opening, so that the
// reader reports it where it would have opened the file itself.
class InputFile {
 public:
  // Opens `path` for reading. Refused before anything is read, with the
  // FileError kept for the first read: a file that is not regular (a FIFO,
  // a device, a socket, a directory) or is larger than
  // max_input_file_bytes. Opening does not wait for a FIFO's writer.
  static InputFile open(const std::string& path);

  const std::string& path() const { return path_; }
  bool is_open() const { return file_ && file_->get() >= 0; }
  // Throws the FileError of the opening, if it failed.
  void throw_if_not_open() const;
  // The descriptor (-1 when not open), for reading with pread only.
  int fd() const { return file_ ? file_->get() : -1; }
  // The file as it was at opening.
  const FileVersion& opened_as() const { return opened_as_; }

  // Up to `count` bytes from `offset` into `buffer`, fewer only at the end
  // of the file; FileError when they cannot be read.
  std::size_t read_at(std::uint64_t offset, char* buffer, std::size_t count) const;
  // The whole file, from its first byte, as it is now.
  std::string read_all() const;
  // Hands the whole file to `use` a piece at a time.
  void read_in_pieces(const std::function<void(std::string_view)>& use) const;

  // FileError ("cannot read", "it changed while it was read") when the
  // file's size or change time are no longer those of opening: the bytes
  // read so far may then belong to two versions of it.
  void check_unchanged() const;

 private:
  std::string path_;
  std::shared_ptr<FileDescriptor> file_;
  std::optional<FileError> failure_;
  FileVersion opened_as_;
};

// The whole file as bytes. FileError naming the file when it cannot be
// opened or read, and, before anything is read, when it is not a regular
// file (a FIFO, a device, a socket, a directory) or is larger than
// max_input_file_bytes. Opening does not wait for a FIFO's writer.
std::string read_input_file(const std::string& path);

// As read_input_file, handing the bytes to `use` a piece at a time instead
// of holding them whole.
void read_input_file_in_pieces(const std::string& path, const std::function<void(std::string_view)>& use);

}  // namespace platform
