#pragma once
// The index page written as text: the index skeleton's markup cut once
// where the links go, at the end of its BLOCKQUOTE, and one anchor and one
// "br" per entry written straight after what it holds. The same bytes as
// the skeleton's tree with the links appended and saved, without a node per
// link.

#include <optional>
#include <string>
#include <string_view>

#include "dom/document.h"

namespace generator {

class IndexPage {
 public:
  // The page of `skeleton`, whose single element named `links_element`
  // receives the links; none when the skeleton holds no such single element
  // or holds markup that would be mistaken for the cut.
  static std::optional<IndexPage> of(const dom::Document& skeleton, std::string_view links_element);

  // Appends an anchor to `target` showing `text`, and a "br".
  void add_link(std::string_view target, std::string_view text);
  // The page file's bytes: one line in the system code page and CR LF.
  std::string bytes() const;

 private:
  IndexPage() = default;

  std::string before_;  // markup, up to the end of what the element holds
  std::string after_;
  std::string links_;
};

}  // namespace generator
