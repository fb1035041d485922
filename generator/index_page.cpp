/*
 * Serialises a marked deep copy of the skeleton, splits the markup at the mark and later joins the
 * halves around the collected links. Only the copy receives the mark, so the caller's skeleton
 * stays unchanged.
 */
#include "generator/index_page.h"

#include "dom/markup.h"
#include "dom/single_element.h"
#include "platform/code_page.h"

namespace generator {
namespace {

constexpr std::string_view cut_target = "folianth-links";

}  // namespace

std::optional<IndexPage> IndexPage::of(const dom::Document& skeleton, std::string_view links_element) {
  const auto copy = std::static_pointer_cast<dom::Document>(skeleton.cloneNode(true));
  const dom::NodePtr root = copy->documentElement();
  const dom::NodePtr element = dom::single_element_named(*copy, links_element);
  if (!root || !element || dom::is_void_element(element->nodeName())) return std::nullopt;
  const std::string cut = "<?" + std::string(cut_target) + "?>";
  // A skeleton that already holds the mark is refused: the search below takes the first match and
  // could split at the wrong place.
  if (root->xml().find(cut) != std::string::npos) return std::nullopt;

  element->appendChild(copy->createProcessingInstruction(cut_target, ""));
  const std::string markup = root->xml();
  const std::size_t at = markup.find(cut);
  IndexPage page;
  page.before_ = markup.substr(0, at);
  page.after_ = markup.substr(at + cut.size());
  return page;
}

void IndexPage::add_link(std::string_view target, std::string_view text) {
  links_ += "<a href=\"";
  dom::append_attribute_value_markup(target, links_);
  links_ += "\">";
  dom::append_text_markup(text, links_);
  links_ += "</a><br/>";
}

// Builds the bytes anew from the three parts on each call, so links may still be added afterwards.
std::string IndexPage::bytes() const {
  // Converted as one line, as the tree's markup would be.
  return platform::to_system_code_page(before_ + links_ + after_) + "\r\n";
}

}  // namespace generator
