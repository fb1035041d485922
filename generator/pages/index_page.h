#pragma once
// The index page written as text: the index skeleton's markup cut once
// where the links go, at the end of its BLOCKQUOTE, and one anchor and one
// "br" per entry written straight after what it holds. The same bytes as
// the skeleton's tree with the links appended and saved, without a node per
// link.

#include <string>
#include <string_view>
#include <vector>

#include "dom/node.h"

namespace generator {

class IndexPage {
 public:
  // The page of the skeleton that holds `links_element`, an element of its
  // tree that HTML does not write "<x/>" when empty: the links go at the end
  // of what it holds.
  explicit IndexPage(const dom::Node& links_element);

  // Appends an anchor to `target` showing `text`, and a "br".
  void add_link(std::string_view target, std::string_view text);
  // The page file's bytes: one line in the system code page and CR LF.
  std::string bytes() const&;
  // The same bytes, the page's own memory let go of as they are put
  // together: a large index is held about once, not twice.
  std::string bytes() &&;

 private:
  // Converted as they come, a piece at a time: the page is held once in
  // the code page, not also whole in UTF-8.
  void convert_pending();
  // The bytes that follow the converted pieces: what is pending, what comes
  // after the links, and the line's end.
  std::string tail() const;

  std::vector<std::string> converted_;  // the markup before the links, then the links
  std::string pending_;                 // links not converted yet
  std::string after_;                   // markup after the links, in UTF-8
};

}  // namespace generator
