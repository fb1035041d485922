/*
 * Converts between program text and files in the system code page. Writing gathers all lines in
 * memory before a single atomic write; reading takes in the whole file at construction and then
 * moves `pos_` over its bytes.
 */
#include "platform/text_file.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/code_page.h"
#include "platform/input_file.h"

namespace platform {

void write_text_lines(const std::string& path, const std::vector<std::string>& lines, PriorFile prior) {
  std::string bytes;
  for (const std::string& line : lines) {
    bytes += to_system_code_page(line);
    bytes += "\r\n";
  }
  write_file_atomically(path, bytes, prior);
}

TextInput::TextInput(const std::string& path) : bytes_(read_input_file(path)) {}

std::string TextInput::read_line() {
  // Without a further CR, find gives npos and the minimum is the file's size, so a last line with
  // no line end is still returned.
  const std::size_t end = std::min(bytes_.find('\r', pos_), bytes_.size());
  const std::string_view line = std::string_view(bytes_).substr(pos_, end - pos_);
  pos_ = end;
  if (pos_ < bytes_.size()) {
    ++pos_;  // the CR
    if (pos_ < bytes_.size() && bytes_[pos_] == '\n') ++pos_;
  }
  return from_system_code_page(line);
}

}  // namespace platform
