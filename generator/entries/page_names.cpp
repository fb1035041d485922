/*
 * Makes page names from entry numbers and reads the numbers back, accepting only the spelling that
 * entry_file_name produces. The other two checks rest on entry_page_number, so they agree with it
 * on padding and zero.
 */
#include "generator/entries/page_names.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace generator {

std::string entry_file_name(std::size_t number) {
  // "a", the number with at least three digits, ".html".
  char digits[24];
  const char* const end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  const std::size_t size = static_cast<std::size_t>(end - digits);
  std::string name = "a";
  // Number 7 has one digit and gets two zeros, "a007.html"; 1000 gets none.
  if (size < 3) name.append(3 - size, '0');
  name.append(digits, size);
  name += ".html";
  return name;
}

std::optional<std::size_t> entry_page_number(std::string_view name) {
  constexpr std::string_view suffix = ".html";
  if (!name.starts_with('a') || !name.ends_with(suffix)) return std::nullopt;
  const std::string_view digits = name.substr(1, name.size() - 1 - suffix.size());
  if (digits.size() < 3 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  // Zeros pad to three digits and no further.
  if (digits.size() > 3 && digits[0] == '0') return std::nullopt;
  // Eighteen digits stay below 10^18, which a 64-bit size_t holds, so the loop below cannot
  // overflow there.
  if (digits.size() > 18) return std::numeric_limits<std::size_t>::max();
  std::size_t number = 0;
  for (const char c : digits) number = number * 10 + static_cast<std::size_t>(c - '0');
  if (number == 0) return std::nullopt;
  return number;
}

bool is_manual_file_name(std::string_view name) { return name == "index.html" || entry_page_number(name); }

bool is_page_numbered_above(std::string_view name, std::size_t entries) {
  const std::optional<std::size_t> number = entry_page_number(name);
  // An unreadable name gives false, whatever the count.
  return number && *number > entries;
}

}  // namespace generator
