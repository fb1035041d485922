#include "platform/directory_files.h"
#include "platform/directory_listing.h"

namespace platform {

DirectoryListing::DirectoryListing(const std::string& directory) {
  for_each_directory_entry(directory, [&](const DirectoryEntry& entry) { names_.emplace(entry.name()); });
}

}  // namespace platform
