#include "generator/pages/index_page.h"

#include <vector>

#include "dom/document.h"
#include "dom/markup.h"
#include "platform/code_page.h"

namespace generator {
IndexPage::IndexPage(const dom::Node& links_element) {
  const dom::Node* const cut_at[] = {&links_element};
  std::vector<dom::Node::MarkupSpan> spans;
  const std::string markup = links_element.ownerDocument()->documentElement()->xml(cut_at, spans);
  before_ = markup.substr(0, spans.front().content_end);
  after_ = markup.substr(spans.front().content_end);
}

void IndexPage::add_link(std::string_view target, std::string_view text) {
  links_ += "<a href=\"";
  dom::append_attribute_value_markup(target, links_);
  links_ += "\">";
  dom::append_text_markup(text, links_);
  links_ += "</a><br/>";
}

std::string IndexPage::bytes() const {
  // Converted as one line, as the tree's markup would be.
  return platform::to_system_code_page(before_ + links_ + after_) + "\r\n";
}

}  // namespace generator
