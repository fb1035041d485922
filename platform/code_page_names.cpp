#include "platform/code_page_names.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace platform {
namespace {

std::string lowered(std::string_view name) {
  std::string out(name);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool is_label(const std::string& lower) {
  return std::find(std::begin(code_page_932_labels), std::end(code_page_932_labels), lower) !=
         std::end(code_page_932_labels);
}

}  // namespace

bool is_code_page_932_label(std::string_view name) {
  while (!name.empty() && std::isspace(static_cast<unsigned char>(name.front()))) name.remove_prefix(1);
  while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.remove_suffix(1);
  return is_label(lowered(name));
}

bool names_code_page_932(std::string_view name) {
  const std::string lower = lowered(name);
  return is_label(lower) || lower == "cp932";
}

}  // namespace platform
