#pragma once
// Text files as the system writes and reads them: lines in the system code
// page, each ended by CR LF.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/file_error.h"
#include "platform/output_file.h"

namespace platform {

// Writes `lines` (program text) as the system writes a text file: each line
// converted to the system code page and followed by CR LF; the file is put
// in place by write_file_atomically.
void write_text_lines(const std::string& path, const std::vector<std::string>& lines,
                      PriorFile prior = PriorFile::unknown);

// Sequential text input from a file in the system code page, one line at a
// time. A line ends at CR or CR LF; a LF alone does not end a line and stays
// in it. The line end is not part of the line.
class TextInput {
 public:
  // Reads the file (read_input_file); FileError when it cannot be read.
  explicit TextInput(const std::string& path);

  bool at_end() const { return pos_ >= bytes_.size(); }

  // The next line, converted to program text. Empty at the end.
  std::string read_line();

 private:
  std::string bytes_;
  std::size_t pos_ = 0;
};

}  // namespace platform
