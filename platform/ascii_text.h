#pragma once
// ASCII letters and white space as markup, element names and code-page
// labels use them, whatever the locale the process runs in.

#include <string>
#include <string_view>

namespace platform {

inline char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// `text` with its ASCII capitals made small; every other byte as it is.
inline std::string ascii_lowered(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = ascii_lower(c);
  return out;
}

// White space as XML counts it: space, tab, carriage return, line feed.
inline bool is_xml_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// True when `text` is white space alone (or empty).
inline bool is_xml_white_space(std::string_view text) {
  for (const char c : text)
    if (!is_xml_space(c)) return false;
  return true;
}

// `text` without the white space it begins and ends with.
inline std::string_view trimmed_of_xml_space(std::string_view text) {
  while (!text.empty() && is_xml_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_xml_space(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace platform
