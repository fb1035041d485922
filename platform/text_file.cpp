#include "platform/text_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/code_page.h"

namespace platform {
namespace {

std::string reason(int error) { return std::strerror(error); }

// Owns a file descriptor; closing it early reports the error.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int get() const { return fd_; }
  // 0 on success, else the errno of the failed close.
  int close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

// 0 when every byte reached the OS, else the errno of the failing write.
int write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

std::string directory_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return "";
  return path.substr(0, slash + 1);
}

std::string name_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Creates "<dir>/.<name>.XXXXXX" with a fresh suffix. It is opened as any
// new file is (mode 0666 less the umask), which mkstemp would not do.
int create_temporary_beside(const std::string& path, std::string& temp_path) {
  static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device random;
  std::uniform_int_distribution<std::size_t> pick(0, sizeof letters - 2);
  const std::string prefix = directory_of(path) + "." + name_of(path) + ".";
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp_path = prefix;
    for (int i = 0; i < 6; ++i) temp_path += letters[pick(random)];
    const int fd = ::open(temp_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

FileError::FileError(const std::string& path, const std::string& what)
    : std::runtime_error(path + ": " + what), path_(path) {}

void write_file_atomically(const std::string& path, std::string_view bytes) {
  struct stat existing {};
  const bool replacing = ::stat(path.c_str(), &existing) == 0;
  if (replacing && S_ISDIR(existing.st_mode)) throw FileError(path, "cannot write: it is a directory");

  std::string temp_path;
  FileDescriptor temp(create_temporary_beside(path, temp_path));
  if (temp.get() < 0) throw FileError(path, "cannot write: " + reason(errno));

  auto fail = [&](const std::string& what, int error) {
    if (temp.get() >= 0) temp.close();
    ::unlink(temp_path.c_str());
    throw FileError(path, what + ": " + reason(error));
  };
  if (replacing && ::fchmod(temp.get(), existing.st_mode & 07777) != 0) fail("cannot write", errno);
  if (const int error = write_all(temp.get(), bytes)) fail("cannot write", error);
  if (const int error = temp.close()) fail("cannot write", error);
  if (::rename(temp_path.c_str(), path.c_str()) != 0) fail("cannot replace", errno);
}

void write_text_lines(const std::string& path, const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) {
    bytes += to_system_code_page(line);
    bytes += "\r\n";
  }
  write_file_atomically(path, bytes);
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
