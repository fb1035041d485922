#include "platform/output_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/detail/output_file_modes.h"
#include "platform/directory_files.h"
#include "platform/file_descriptor.h"
#include "platform/temporary_name.h"

namespace platform {
namespace {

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

const char* directory_or_current(const std::string& directory) { return directory.empty() ? "." : directory.c_str(); }

// True when the open file, `size` bytes long, holds exactly `bytes`.
bool holds_exactly(int fd, std::size_t size, std::string_view bytes) {
  if (size != bytes.size()) return false;
  char buffer[16384];
  std::size_t offset = 0;
  while (offset < size) {
    const ssize_t got = ::read(fd, buffer, std::min(sizeof buffer, size - offset));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    if (std::memcmp(buffer, bytes.data() + offset, static_cast<std::size_t>(got)) != 0) return false;
    offset += static_cast<std::size_t>(got);
  }
  return true;
}

// The permission bits a replacement keeps: those of a regular file, less
// setuid, setgid and sticky, which a page must never carry. Nothing is kept
// from anything else (a link, a device): the new file is made as any new
// file is.
std::optional<mode_t> mode_to_keep(const struct stat& replaced) {
  if (!S_ISREG(replaced.st_mode)) return std::nullopt;
  return replaced.st_mode & 0777;
}

// The mode a replacement is to keep, and the call that gives it.
struct KeptMode {
  std::optional<mode_t> bits;
  detail::ChangeMode change;

  // 0, or the errno of a failure. A file system that keeps no modes (FAT
  // says ENOSYS, EPERM or EOPNOTSUPP) has none to keep: no failure.
  int apply(int fd) const {
    if (!bits || change(fd, *bits) == 0) return 0;
    const int error = errno;
    return error == ENOSYS || error == EPERM || error == EOPNOTSUPP ? 0 : error;
  }
};

// The name under which an open file can be linked: linkat with
// AT_EMPTY_PATH needs a capability, the descriptor's name under /proc does
// not.
struct DescriptorName {
  explicit DescriptorName(int fd) { std::snprintf(text, sizeof text, "/proc/self/fd/%d", fd); }
  char text[32];
};

// An unnamed file in `directory`, made as any new file is (mode 0666 less
// the umask); -1 when the file system or the kernel has none.
int open_unnamed_file(const std::string& directory) {
  return ::open(directory_or_current(directory), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
}

// A file that does not exist yet is written unnamed and linked in under its
// name once whole, so that it never shows in part, and a failure leaves
// nothing to clean up. False, with nothing done, when the file system or a
// missing /proc does not allow it, or when a file of that name turned up.
bool link_new_file(const std::string& path, std::string_view bytes) {
  FileDescriptor file(open_unnamed_file(directory_of(path)));
  if (file.get() < 0) return false;
  if (const int error = write_all(file.get(), bytes)) throw FileError(path, "cannot write", error);
  if (::linkat(AT_FDCWD, DescriptorName(file.get()).text, AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) != 0)
    return false;
  if (const int error = file.close()) {
    ::unlink(path.c_str());
    throw FileError(path, "cannot write", error);
  }
  return true;
}

// Replaces `path` by a file written unnamed. rename cannot put an unnamed
// file in the place of another, so it is linked under a temporary name just
// before the rename: a process killed between the two leaves that name
// behind (remove_stale_temporaries), one killed anywhere else leaves
// nothing. False, with nothing left, when unnamed files or /proc are not
// there.
bool replace_through_unnamed_file(const std::string& path, std::string_view bytes, const KeptMode& mode) {
  FileDescriptor file(open_unnamed_file(directory_of(path)));
  if (file.get() < 0) return false;
  if (const int error = mode.apply(file.get())) throw FileError(path, "cannot write", error);
  if (const int error = write_all(file.get(), bytes)) throw FileError(path, "cannot write", error);
  // Starts writing the bytes out, without waiting for them: ext4 does so
  // anyway when a file is renamed over another, and done here it is not done
  // inside the gate below, where the other threads wait. Not a sync: nothing
  // waits for the disk.
  ::sync_file_range(file.get(), 0, 0, SYNC_FILE_RANGE_WRITE);

  // Threads replacing files side by side would each hold a temporary name
  // while they queue in the kernel for the directory, so that a kill leaves
  // about one per thread. Taken one at a time here, at most one name shows
  // at any instant. The gate holds no data; the process's writes share it
  // as they share the directories.
  static std::mutex one_name_at_a_time;
  const std::lock_guard gate(one_name_at_a_time);
  const DescriptorName source(file.get());
  TemporaryNames names(path);
  std::string temp_path;
  int linked = -1;
  for (int attempt = 0; attempt < TemporaryNames::attempts && linked != 0; ++attempt) {
    temp_path = names.next();
    linked = ::linkat(AT_FDCWD, source.text, AT_FDCWD, temp_path.c_str(), AT_SYMLINK_FOLLOW);
    if (linked != 0 && errno != EEXIST) return false;
  }
  if (linked != 0) return false;
  if (const int error = file.close()) {
    ::unlink(temp_path.c_str());
    throw FileError(path, "cannot write", error);
  }
  if (::rename(temp_path.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(temp_path.c_str());
    throw FileError(path, "cannot replace", error);
  }
  return true;
}

// Creates a temporary file beside `path`, as any new file is made (mode
// 0666 less the umask), which mkstemp would not do.
int create_named_temporary(const std::string& path, std::string& temp_path) {
  TemporaryNames names(path);
  for (int attempt = 0; attempt < TemporaryNames::attempts; ++attempt) {
    temp_path = names.next();
    const int fd = ::open(temp_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// Where unnamed files are not to be had: the temporary file is written
// under its name, then renamed over `path`. A process killed meanwhile
// leaves it behind.
void replace_through_named_temporary(const std::string& path, std::string_view bytes, const KeptMode& mode) {
  std::string temp_path;
  FileDescriptor temp(create_named_temporary(path, temp_path));
  if (temp.get() < 0) throw FileError(path, "cannot write", errno);

  auto fail = [&](const char* action, int error) {
    if (temp.get() >= 0) temp.close();
    ::unlink(temp_path.c_str());
    throw FileError(path, action, error);
  };
  if (const int error = mode.apply(temp.get())) fail("cannot write", error);
  if (const int error = write_all(temp.get(), bytes)) fail("cannot write", error);
  if (const int error = temp.close()) fail("cannot write", error);
  if (::rename(temp_path.c_str(), path.c_str()) != 0) fail("cannot replace", errno);
}

void replace(const std::string& path, std::string_view bytes, const KeptMode& mode) {
  if (replace_through_unnamed_file(path, bytes, mode)) return;
  replace_through_named_temporary(path, bytes, mode);
}

}  // namespace

void write_file_atomically(const std::string& path, std::string_view bytes, PriorFile prior) {
  detail::write_file_atomically(path, bytes, prior, &::fchmod);
}

void detail::write_file_atomically(const std::string& path, std::string_view bytes, PriorFile prior,
                                   ChangeMode change_mode) {
  // Looking for a file that is not there costs more than the write when many
  // files go into one directory at once.
  const bool link_tried = prior == PriorFile::absent;
  if (link_tried && link_new_file(path, bytes)) return;
  // O_NOFOLLOW: a symbolic link is looked at, not what it points to.
  // O_NONBLOCK: a FIFO in the target's place must not stall the run.
  FileDescriptor current(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW));
  if (current.get() < 0) {
    const int error = errno;
    if (error == ENOENT) {
      if (!link_tried && link_new_file(path, bytes)) return;
      replace(path, bytes, {std::nullopt, change_mode});
      return;
    }
    // A symbolic link, a socket, a file this process may not read.
    struct stat replaced {};
    if (::lstat(path.c_str(), &replaced) != 0) {
      replace(path, bytes, {std::nullopt, change_mode});
      return;
    }
    if (S_ISDIR(replaced.st_mode)) throw FileError(path, "cannot write", "it is a directory");
    replace(path, bytes, {mode_to_keep(replaced), change_mode});
    return;
  }
  struct stat replaced {};
  if (::fstat(current.get(), &replaced) != 0) throw FileError(path, "cannot write", errno);
  if (S_ISDIR(replaced.st_mode)) throw FileError(path, "cannot write", "it is a directory");
  if (S_ISREG(replaced.st_mode) && holds_exactly(current.get(), static_cast<std::size_t>(replaced.st_size), bytes))
    return;
  // `current` stays open until the new file is in place: the old file is
  // then let go here, after the rename, rather than inside it.
  replace(path, bytes, {mode_to_keep(replaced), change_mode});
}

bool remove_output_file(const std::string& path) {
  if (::unlink(path.c_str()) == 0) return true;
  if (errno == ENOENT) return false;
  throw FileError(path, "cannot remove", errno);
}

}  // namespace platform
