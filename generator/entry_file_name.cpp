/*
 * Formats page names with zero padding and recognises them by prefix, suffix, length and digits.
 */
#include "generator/entry_file_name.h"

#include <cstdio>

namespace generator {

std::string entry_file_name(std::size_t number) {
  char name[32];
  std::snprintf(name, sizeof name, "a%03zu.html", number);
  return name;
}

bool is_manual_file_name(std::string_view name) {
  if (name == "index.html") return true;
  // Nine is "a", three digits and ".html": 1 + 3 + 5.
  if (name.size() < 9 || !name.starts_with('a') || !name.ends_with(".html")) return false;
  return name.substr(1, name.size() - 6).find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace generator
