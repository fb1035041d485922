#include "platform/input_file.h"

#include <cerrno>
#include <string>
#include <string_view>

#include "platform/detail/input_file_system.h"
#include "platform/file_descriptor.h"
#include "platform/file_error.h"

namespace platform {

std::string detail::too_large(std::uint64_t size) {
  return "it holds " + std::to_string(size) + " bytes, more than the " + std::to_string(max_input_file_bytes) +
         " (1 GiB) an input file may hold";
}

InputFile InputFile::open(const std::string& path) {
  InputFile input;
  input.path_ = path;
  try {
    input.file_ = std::make_shared<FileDescriptor>(detail::open_input(path, input.opened_as_));
  } catch (const FileError& failure) {
    input.failure_ = failure;
  }
  return input;
}

void InputFile::throw_if_not_open() const {
  if (failure_) throw *failure_;
  if (!is_open()) throw FileError(path_, "cannot open", EBADF);
}

std::size_t InputFile::read_at(std::uint64_t offset, char* buffer, std::size_t count) const {
  throw_if_not_open();
  return detail::read_input_at(file_->get(), path_, offset, buffer, count);
}

std::string InputFile::read_all() const {
  throw_if_not_open();
  // One byte more than the file held, so that its end is seen in the same
  // loop; a file that grows meanwhile is read on up to the limit.
  std::string bytes(static_cast<std::size_t>(opened_as_.size) + 1, '\0');
  std::size_t length = 0;
  for (;;) {
    if (length == bytes.size()) bytes.resize(length + 65536);
    const std::size_t got = read_at(length, bytes.data() + length, bytes.size() - length);
    if (got == 0) break;
    length += got;
    if (length > max_input_file_bytes) throw FileError(path_, "cannot read", detail::too_large(length));
  }
  bytes.resize(length);
  return bytes;
}

void InputFile::read_in_pieces(const std::function<void(std::string_view)>& use) const {
  throw_if_not_open();
  std::string buffer(std::size_t{1} << 20, '\0');
  std::uint64_t length = 0;
  for (;;) {
    const std::size_t got = read_at(length, buffer.data(), buffer.size());
    if (got == 0) return;
    length += got;
    if (length > max_input_file_bytes) throw FileError(path_, "cannot read", detail::too_large(length));
    use(std::string_view(buffer.data(), got));
  }
}

void InputFile::check_unchanged() const {
  throw_if_not_open();
  const FileVersion now = detail::version_now(file_->get(), path_);
  if (now.size != opened_as_.size || now.ctime_ns != opened_as_.ctime_ns || now.mtime_ns != opened_as_.mtime_ns)
    throw FileError(path_, "cannot read", "it changed while it was read");
}

std::string read_input_file(const std::string& path) { return InputFile::open(path).read_all(); }

void read_input_file_in_pieces(const std::string& path, const std::function<void(std::string_view)>& use) {
  InputFile::open(path).read_in_pieces(use);
}

}  // namespace platform
