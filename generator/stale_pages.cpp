/*
 * Finds pages in an output directory whose number lies above the entry count, judging by the file
 * name first and asking for the file type only when the name fits. OutputListing also keeps every
 * name it meets, so one pass over the directory serves both questions, while stale_pages_in
 * collects the pages alone. Both return them in numeric order.
 */
#include "generator/stale_pages.h"

#include <algorithm>

#include "platform/directory_files.h"

namespace generator {
namespace {

void sort_by_number(std::vector<std::string>& pages) {
  // Without zeros beyond the padding, the shorter name has the smaller number.
  std::sort(pages.begin(), pages.end(), [](const std::string& a, const std::string& b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
  });
}

}  // namespace

// With 120 entries, "a121.html" is above the count, but "a120.html" is not, and "a0121.html" is
// refused for its extra zero.
bool is_page_numbered_above(std::string_view name, std::size_t entries) {
  if (!name.starts_with('a') || !name.ends_with(".html")) return false;
  const std::string_view digits = name.substr(1, name.size() - 1 - std::string_view(".html").size());
  if (digits.size() < 3 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  // Zeros pad to three digits and no further.
  if (digits.size() > 3 && digits[0] == '0') return false;
  // A number too long for size_t is above every count.
  if (digits.size() > 18) return true;
  // At most 18 digits get here, which a 64-bit size_t holds without overflow.
  std::size_t number = 0;
  for (const char c : digits) number = number * 10 + static_cast<std::size_t>(c - '0');
  return number > entries;
}

OutputListing::OutputListing(const std::string& dir, std::size_t entries) {
  platform::for_each_directory_entry(dir, [&](const platform::DirectoryEntry& entry) {
    const std::string_view name = entry.name();
    names_.emplace(name);
    if (is_page_numbered_above(name, entries) && entry.is_regular_file()) stale_pages_.emplace_back(name);
  });
  sort_by_number(stale_pages_);
}

std::vector<std::string> stale_pages_in(const std::string& dir, std::size_t entries) {
  std::vector<std::string> pages;
  platform::for_each_directory_entry(dir, [&](const platform::DirectoryEntry& entry) {
    if (is_page_numbered_above(entry.name(), entries) && entry.is_regular_file()) pages.emplace_back(entry.name());
  });
  sort_by_number(pages);
  return pages;
}

}  // namespace generator
