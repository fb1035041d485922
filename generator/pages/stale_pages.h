#pragma once
// The output directory as a page pass finds it, read in one pass: the names
// it holds, so that a new page need not look for an old file first, and the
// pages an earlier, larger run left there, which no link of this run's
// manual reaches.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace generator {

// The pages an earlier, larger run left in `dir`, as OutputListing finds
// them, without keeping every name.
std::vector<std::string> stale_pages_in(const std::string& dir, std::size_t entries);

class OutputListing {
 public:
  // Lists `dir` ("" for the current directory) as it is now, for a run of
  // `entries` entries. A directory that cannot be read gives an empty
  // listing.
  OutputListing(const std::string& dir, std::size_t entries);

  // True when the directory held an entry of that name.
  bool holds(std::string_view name) const { return names_.contains(std::string(name)); }

  // The regular files among them named as is_page_numbered_above (page_names.h) finds
  // (not a directory of such a name), in the order of their numbers.
  const std::vector<std::string>& stale_pages() const { return stale_pages_; }

 private:
  std::unordered_set<std::string> names_;
  std::vector<std::string> stale_pages_;
};

}  // namespace generator
