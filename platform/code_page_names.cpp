/*
 * Matches names by lowering them and searching one label table, whose entries are in lower case.
 */
#include "platform/code_page_names.h"

#include <algorithm>
#include <string>

#include "platform/ascii_text.h"

namespace platform {
namespace {

bool is_label(const std::string& lower) {
  return std::find(std::begin(code_page_932_labels), std::end(code_page_932_labels), lower) !=
         std::end(code_page_932_labels);
}

}  // namespace

bool is_code_page_932_label(std::string_view name) {
  // Blanks go first, so " Shift_JIS " is looked up as "shift_jis".
  return is_label(ascii_lowered(trimmed_of_xml_space(name)));
}

bool names_code_page_932(std::string_view name) {
  // Nothing is trimmed here: "CP932" matches, " sjis" does not.
  const std::string lower = ascii_lowered(name);
  return is_label(lower) || lower == "cp932";
}

}  // namespace platform
