#include "generator/stale_pages.h"

#include <algorithm>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace generator {
namespace {

struct CloseDirectory {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

bool is_regular_file(DIR* dir, const dirent& entry) {
  if (entry.d_type != DT_UNKNOWN) return entry.d_type == DT_REG;
  // Some file systems do not say in the listing.
  struct stat info {};
  return ::fstatat(::dirfd(dir), entry.d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode);
}

// Calls `on_entry(dir, name)` for each entry of `dir` but "." and "..";
// nothing when it cannot be read.
template <class OnEntry>
void for_each_entry(const std::string& dir, const OnEntry& on_entry) {
  std::unique_ptr<DIR, CloseDirectory> listed(::opendir(dir.empty() ? "." : dir.c_str()));
  if (!listed) return;
  while (const dirent* entry = ::readdir(listed.get())) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") on_entry(listed.get(), *entry);
  }
}

void sort_by_number(std::vector<std::string>& pages) {
  // Without zeros beyond the padding, the shorter name has the smaller number.
  std::sort(pages.begin(), pages.end(), [](const std::string& a, const std::string& b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
  });
}

}  // namespace

bool is_page_numbered_above(std::string_view name, std::size_t entries) {
  if (!name.starts_with('a') || !name.ends_with(".html")) return false;
  const std::string_view digits = name.substr(1, name.size() - 1 - std::string_view(".html").size());
  if (digits.size() < 3 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  // Zeros pad to three digits and no further.
  if (digits.size() > 3 && digits[0] == '0') return false;
  // A number too long for size_t is above every count.
  if (digits.size() > 18) return true;
  std::size_t number = 0;
  for (const char c : digits) number = number * 10 + static_cast<std::size_t>(c - '0');
  return number > entries;
}

OutputListing::OutputListing(const std::string& dir, std::size_t entries) {
  for_each_entry(dir, [&](DIR* listed, const dirent& entry) {
    const std::string_view name = entry.d_name;
    names_.emplace(name);
    if (is_page_numbered_above(name, entries) && is_regular_file(listed, entry)) stale_pages_.emplace_back(name);
  });
  sort_by_number(stale_pages_);
}

std::vector<std::string> stale_pages_in(const std::string& dir, std::size_t entries) {
  std::vector<std::string> pages;
  for_each_entry(dir, [&](DIR* listed, const dirent& entry) {
    if (is_page_numbered_above(entry.d_name, entries) && is_regular_file(listed, entry)) pages.emplace_back(entry.d_name);
  });
  sort_by_number(pages);
  return pages;
}

}  // namespace generator
