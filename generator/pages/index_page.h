#pragma once
// The index page written as text: the index skeleton's markup cut once
// where the links go, at the end of its BLOCKQUOTE, and one anchor and one
// "br" per entry written straight after what it holds. The same bytes as
// the skeleton's tree with the links appended and saved, without a node per
// link.

#include <string>
#include <string_view>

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
  std::string bytes() const;

 private:
  std::string before_;  // markup, up to the end of what the element holds
  std::string after_;
  std::string links_;
};

}  // namespace generator
