#include "dom/detail/outline_cuts.h"

#include <algorithm>
#include <cstring>

#include "dom/detail/xml_declaration.h"
#include "platform/positioned_read.h"

namespace dom {

namespace {

constexpr std::size_t window_size = std::size_t{1} << 16;

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool ends_name(char c) { return is_blank(c) || c == '>' || c == '/'; }

bool same_letters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return (x >= 'a' && x <= 'z' ? x - 'a' + 'A' : x) == (y >= 'a' && y <= 'z' ? y - 'a' + 'A' : y);
         });
}

// In UTF-8 and in the Shift_JIS family a byte '\n', '<' or any other ASCII
// byte of markup is that character and never part of another.
std::optional<std::string> piece_encoding_of(std::string_view head, bool has_bom) {
  const std::string declared = read_xml_declaration(head).encoding;
  if (declared.empty() || same_letters(declared, "UTF-8") || same_letters(declared, "UTF8")) return std::string();
  if (has_bom) return std::nullopt;
  for (std::string_view name : {"Shift_JIS", "SJIS", "MS932", "CP932", "Windows-31J"}) {
    if (same_letters(declared, name)) return declared;
  }
  return std::nullopt;
}

// Reads the head a construct at a time; every step fails by leaving the
// scanner at the end.
struct HeadScanner {
  std::string_view text;
  std::size_t at = 0;

  bool more() const { return at < text.size(); }
  bool next_is(std::string_view s) const { return text.substr(at, s.size()) == s; }
  void skip_blanks() {
    while (more() && is_blank(text[at])) ++at;
  }
  bool skip_past(std::string_view end) {
    const std::size_t found = text.find(end, at);
    if (found == std::string_view::npos) return false;
    at = found + end.size();
    return true;
  }
  std::string_view name() {
    const std::size_t begin = at;
    while (more() && !ends_name(text[at]) && text[at] != '<' && text[at] != '"' && text[at] != '\'') ++at;
    return more() ? text.substr(begin, at - begin) : std::string_view();
  }
  // Past the '>' of a start tag whose name has been read; false for an
  // empty element.
  bool skip_start_tag() {
    char quote = 0;
    for (; more(); ++at) {
      const char c = text[at];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '>') {
        ++at;
        return text[at - 2] != '/';
      }
    }
    return false;
  }
};

}  // namespace

std::optional<ListShape> read_list_shape(std::string_view head) {
  const bool has_bom = head.substr(0, 3) == "\xef\xbb\xbf";
  HeadScanner scan{head, has_bom ? 3u : 0u};
  // UTF-16 and UCS-4 put a zero byte beside the first '<'.
  if (head.substr(scan.at, 4).find('\0') != std::string_view::npos || head.size() < scan.at + 4) return std::nullopt;
  const std::optional<std::string> encoding = piece_encoding_of(head, has_bom);
  if (!encoding) return std::nullopt;
  for (;;) {
    scan.skip_blanks();
    if (scan.next_is("<?")) {
      if (!scan.skip_past("?>")) return std::nullopt;
    } else if (scan.next_is("<!--")) {
      if (!scan.skip_past("-->")) return std::nullopt;
    } else if (scan.next_is("<") && !scan.next_is("<!")) {
      break;
    } else {
      return std::nullopt;
    }
  }
  ++scan.at;
  ListShape shape;
  shape.root_name = scan.name();
  if (shape.root_name.empty() || !scan.skip_start_tag()) return std::nullopt;
  scan.skip_blanks();
  if (!scan.next_is("<")) return std::nullopt;
  shape.first_entry = scan.at;
  ++scan.at;
  if (scan.next_is("/") || scan.next_is("!") || scan.next_is("?")) return std::nullopt;
  shape.entry_name = scan.name();
  if (shape.entry_name.empty()) return std::nullopt;
  shape.piece_encoding = *encoding;
  return shape;
}

CutFinder::CutFinder(int fd, std::uint64_t size, std::string_view entry_name)
    : fd_(fd), size_(size), entry_name_(entry_name), window_(window_size, '\0') {}

std::optional<std::uint64_t> CutFinder::next_cut(std::uint64_t from, std::uint64_t limit) {
  limit = std::min(limit, size_);
  const std::size_t tag_size = 1 + entry_name_.size() + 1;  // '<', the name, what ends it
  std::uint64_t at = from;
  while (at < limit) {
    const long got = platform::read_at(fd_, window_.data(), window_.size(), at);
    if (got <= 0) return std::nullopt;
    const std::string_view window(window_.data(), static_cast<std::size_t>(got));
    const bool last_window = window.size() < window_.size();
    std::size_t next = window.size();  // where the next window starts, from `at`
    for (std::size_t i = 0;;) {
      const std::size_t line_end = window.find('\n', i);
      if (line_end == std::string_view::npos) break;
      if (at + line_end >= limit) return std::nullopt;
      std::size_t k = line_end + 1;
      while (k < window.size() && (window[k] == ' ' || window[k] == '\t')) ++k;
      if (k + tag_size > window.size()) {
        // The line runs past the window: read on from its start, unless the
        // window began there (blanks longer than a window) or the file ends.
        if (last_window || line_end == 0) return std::nullopt;
        next = line_end;
        break;
      }
      if (window[k] == '<' && window.substr(k + 1, entry_name_.size()) == entry_name_ &&
          ends_name(window[k + 1 + entry_name_.size()])) {
        return at + line_end;
      }
      i = line_end + 1;
    }
    if (last_window) return std::nullopt;
    at += next;
  }
  return std::nullopt;
}

}  // namespace dom
