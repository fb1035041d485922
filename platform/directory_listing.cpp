#include "platform/directory_listing.h"

#include <memory>

#include <dirent.h>

namespace platform {
namespace {

struct CloseDirectory {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

}  // namespace

DirectoryListing::DirectoryListing(const std::string& directory) {
  std::unique_ptr<DIR, CloseDirectory> dir(::opendir(directory.empty() ? "." : directory.c_str()));
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names_.emplace(name);
  }
}

}  // namespace platform
