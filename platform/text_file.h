#pragma once
// Text files as the system writes and reads them.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A file could not be read or written. what() names the file.
class FileError : public std::runtime_error {
 public:
  FileError(const std::string& path, const std::string& what);
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// What a writer knows of the file it is about to write.
enum class Target {
  unknown,  // it may be there: a file holding the same bytes is left alone
  absent,   // its directory was listed without it: no look for an old file
            // is made first (one that turns up after all is dealt with as
            // for `unknown`)
};

// Replaces `path` with `bytes` atomically: a temporary file in the same
// directory is written, flushed and renamed over the target (a new file is
// written unnamed and linked in when whole). A file that already holds
// exactly `bytes` is left as it is, its time stamps included. When anything
// fails, the previous file stays whole, no temporary file is left behind,
// and FileError is thrown.
void write_file_atomically(const std::string& path, std::string_view bytes, Target target = Target::unknown);

// Writes `lines` (program text) as the system writes a text file: each line
// converted to the system code page and followed by CR LF; replaced
// atomically.
void write_text_lines(const std::string& path, const std::vector<std::string>& lines,
                      Target target = Target::unknown);

// Reads the whole file as bytes; FileError when it cannot be opened or read.
std::string read_file(const std::string& path);

// Sequential text input from a file in the system code page, one line at a
// time. A line ends at CR or CR LF; a LF alone does not end a line and stays
// in it. The line end is not part of the line.
class TextInput {
 public:
  // Opens the file; FileError when it cannot be opened or read.
  explicit TextInput(const std::string& path);

  bool at_end() const { return pos_ >= bytes_.size(); }

  // The next line, converted to program text. Empty at the end.
  std::string read_line();

 private:
  std::string bytes_;
  std::size_t pos_ = 0;
};

}  // namespace platform
