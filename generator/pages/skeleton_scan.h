#pragma once
// What a run checks in a skeleton before it writes a page from it, found in
// one walk over the skeleton's tree: where its placeholders stand, whether
// one stands where the entries' text would not be text, and the code page
// its head declares.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dom/document.h"

namespace generator {

struct SkeletonScan {
  // For each placeholder name asked for, in that order: the lines of the
  // elements that bear it (0 for an element made after parsing).
  std::vector<std::vector<int>> placeholder_lines;

  // The first placeholder that stands inside a script or style element,
  // whose content a browser reads as code, not as text: an entry's text
  // there could end the element or run as script.
  struct InRawText {
    std::string placeholder;
    std::string raw_text_element;  // as the skeleton spells it
    int line = 0;
  };
  std::optional<InRawText> in_raw_text;

  // The line of the root element, and whether it holds a head element
  // (any letter case) and the line of the first.
  int root_line = 0;
  bool has_head = false;
  int head_line = 0;
  // The charset declarations in the head, in document order: a meta
  // element's "charset" attribute, or the charset the "content" of a meta
  // with http-equiv="Content-Type" names (attribute names and values in any
  // letter case).
  struct Charset {
    std::string name;
    int line = 0;
  };
  std::vector<Charset> charsets;
};

// Walks the whole tree of `doc`. Placeholder names compare exactly, as the
// skeleton finds its placeholders; HTML's names (script, style, head, meta)
// in any letter case, their prefix left aside.
SkeletonScan scan_skeleton(const dom::Document& doc, std::span<const std::string_view> placeholders);

}  // namespace generator
