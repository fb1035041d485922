#pragma once
// The names a directory holds, read in one pass, for a writer about to put
// many files into it.

#include <string>
#include <string_view>
#include <unordered_set>

namespace platform {

class DirectoryListing {
 public:
  // Lists `directory` ("" for the current one) as it is now. A directory
  // that cannot be read gives an empty listing.
  explicit DirectoryListing(const std::string& directory);

  // True when the directory held an entry of that name when it was listed.
  bool holds(std::string_view name) const { return names_.contains(std::string(name)); }

 private:
  std::unordered_set<std::string> names_;
};

}  // namespace platform
