#include "platform/text_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/code_page.h"
#include "platform/file_descriptor.h"

namespace platform {
namespace {

std::string reason(int error) { return std::strerror(error); }

}  // namespace

FileError::FileError(const std::string& path, const std::string& what)
    : std::runtime_error(path + ": " + what), path_(path) {}

void write_text_lines(const std::string& path, const std::vector<std::string>& lines, Target target) {
  std::string bytes;
  for (const std::string& line : lines) {
    bytes += to_system_code_page(line);
    bytes += "\r\n";
  }
  write_file_atomically(path, bytes, target);
}

std::string read_file(const std::string& path) {
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) throw FileError(path, "cannot open: " + reason(errno));
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) throw FileError(path, "cannot read: " + reason(errno));
  if (S_ISDIR(info.st_mode)) throw FileError(path, "cannot read: it is a directory");

  std::string bytes;
  if (info.st_size > 0) bytes.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw FileError(path, "cannot read: " + reason(errno));
    }
    if (got == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  return bytes;
}

TextInput::TextInput(const std::string& path) : bytes_(read_file(path)) {}

std::string TextInput::read_line() {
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
