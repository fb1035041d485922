/*
 * Looks at files through the system's stat calls and lists directories with readdir. OpenDirectory
 * keeps one descriptor and resolves relative names against it, so later lookups stay in that
 * directory even if its path is renamed. walk_directory hands its callback a short-lived entry
 * built on the open listing.
 */
#include "platform/directory_files.h"

#include <cerrno>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "platform/file_error.h"

namespace platform {
namespace {

// Seconds are widened before multiplying; 2 s and 5 ns give 2000000005.
std::int64_t nanoseconds(const struct timespec& time) {
  return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

FileStatus status_of(const struct stat& info) {
  return {static_cast<std::uint64_t>(info.st_size), nanoseconds(info.st_mtim), nanoseconds(info.st_ctim),
          static_cast<std::uint64_t>(info.st_ino)};
}

struct CloseDirectory {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

// Borrows the stream and its current record, which the next readdir may overwrite, so an entry
// must not outlive its callback.
class ListedEntry final : public DirectoryEntry {
 public:
  ListedEntry(DIR* dir, const dirent& entry) : dir_(dir), entry_(entry) {}
  std::string_view name() const override { return entry_.d_name; }
  bool is_regular_file() const override {
    if (entry_.d_type != DT_UNKNOWN) return entry_.d_type == DT_REG;
    // Some file systems do not say in the listing.
    struct stat info {};
    return ::fstatat(::dirfd(dir_), entry_.d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode);
  }
  // Flag 0 makes unlinkat refuse a directory.
  bool remove() const override { return ::unlinkat(::dirfd(dir_), entry_.d_name, 0) == 0; }

 private:
  DIR* dir_;
  const dirent& entry_;
};

}  // namespace

// open_ is worked out from fd_, so fd_ must stay declared before it.
OpenDirectory::OpenDirectory(const std::string& directory)
    : directory_(directory),
      fd_(::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)),
      open_(fd_ >= 0) {}

OpenDirectory::~OpenDirectory() {
  if (fd_ >= 0) ::close(fd_);
}

std::optional<FileStatus> OpenDirectory::regular_file(const std::string& name) const {
  struct stat info {};
  if (::fstatat(fd_, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return status_of(info);
}

// The coarse clock moves in ticks; a finer one could run ahead of stamps taken from it.
std::int64_t file_clock_now() {
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
  return nanoseconds(now);
}

std::optional<FileStatus> program_file_status() {
  struct stat info {};
  // stat follows the link to the program file itself.
  if (::stat("/proc/self/exe", &info) != 0) return std::nullopt;
  return status_of(info);
}

void walk_directory(const std::string& directory, const std::function<void(const DirectoryEntry&)>& on_entry) {
  std::unique_ptr<DIR, CloseDirectory> listed(::opendir(directory.empty() ? "." : directory.c_str()));
  if (!listed) return;
  while (const dirent* entry = ::readdir(listed.get())) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") on_entry(ListedEntry(listed.get(), *entry));
  }
}

}  // namespace platform
