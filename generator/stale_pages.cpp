#include "generator/stale_pages.h"

#include <algorithm>
#include <string_view>

namespace generator {
namespace {

// True when `name` is a page name a run writes for an entry numbered above
// `entries`.
bool is_page_above(std::string_view name, std::size_t entries) {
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

}  // namespace

std::vector<std::string> stale_pages(const std::filesystem::path& dir, std::size_t entries) {
  std::vector<std::string> names;
  for (const auto& item : std::filesystem::directory_iterator(dir)) {
    std::string name = item.path().filename().string();
    if (is_page_above(name, entries) && item.symlink_status().type() == std::filesystem::file_type::regular)
      names.push_back(std::move(name));
  }
  // Without zeros beyond the padding, the shorter name has the smaller number.
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return a.size() != b.size() ? a.size() < b.size() : a < b; });
  return names;
}

}  // namespace generator
