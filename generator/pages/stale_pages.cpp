/*
 * Reads an output directory and picks out regular files whose page number lies above the number of
 * entries. Both ways in use the same test and the same sorting; OutputListing also keeps every
 * name for later lookups.
 */
#include "generator/pages/stale_pages.h"

#include <algorithm>

#include "generator/entries/page_names.h"
#include "platform/directory_files.h"

namespace generator {
namespace {

void sort_by_number(std::vector<std::string>& pages) {
  // Without zeros beyond the padding, the shorter name has the smaller number.
  std::sort(pages.begin(), pages.end(), [](const std::string& a, const std::string& b) {
    // "p999" comes before "p1000" by length, where comparing characters alone would turn them
    // round; equal lengths compare digit by digit.
    return a.size() != b.size() ? a.size() < b.size() : a < b;
  });
}

}  // namespace

OutputListing::OutputListing(const std::string& dir, std::size_t entries) {
  platform::walk_directory(dir, [&](const platform::DirectoryEntry& entry) {
    names_.emplace(entry.name());
    if (is_page_numbered_above(entry.name(), entries) && entry.is_regular_file()) stale_pages_.emplace_back(entry.name());
  });
  sort_by_number(stale_pages_);
}

std::vector<std::string> stale_pages_in(const std::string& dir, std::size_t entries) {
  std::vector<std::string> pages;
  platform::walk_directory(dir, [&](const platform::DirectoryEntry& entry) {
    if (is_page_numbered_above(entry.name(), entries) && entry.is_regular_file()) pages.emplace_back(entry.name());
  });
  sort_by_number(pages);
  return pages;
}

}  // namespace generator
