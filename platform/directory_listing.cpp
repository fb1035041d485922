/*
 * Walks a directory with readdir and gives each entry to a callback. The entry carries the
 * listing's descriptor, so its stat and removal work relative to the directory held open, not by
 * its path. Descriptor and name belong to the stream, which closes when the walk ends.
 */
#include "platform/directory_listing.h"

#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

struct CloseDirectory {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

}  // namespace

bool DirectoryEntry::is_regular_file() const {
  if (type_ != DT_UNKNOWN) return type_ == DT_REG;
  // Some file systems do not say in the listing.
  struct stat info {};
  return ::fstatat(directory_fd_, name_, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode);
}

// Flag 0 makes unlinkat refuse a directory.
bool DirectoryEntry::remove() const { return ::unlinkat(directory_fd_, name_, 0) == 0; }

void walk_directory(const std::string& directory, const std::function<void(const DirectoryEntry&)>& on_entry) {
  std::unique_ptr<DIR, CloseDirectory> dir(::opendir(directory.empty() ? "." : directory.c_str()));
  if (!dir) return;
  const int fd = ::dirfd(dir.get());
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") on_entry(DirectoryEntry(fd, entry->d_name, entry->d_type));
  }
}

}  // namespace platform
