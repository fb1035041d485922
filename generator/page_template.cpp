/*
 * Turns a content skeleton into fixed runs of bytes with numbered holes between them, so that a
 * page can be put together by joining strings instead of editing a tree. PageTemplate::of cuts the
 * skeleton up once; a Page then collects markup for its holes through fill and add_links, and
 * bytes joins the two. Pieces and kept markup are converted to the system code page while cutting,
 * filled markup only in bytes.
 */
#include "generator/page_template.h"

#include "dom/markup.h"
#include "dom/single_element.h"
#include "platform/code_page.h"

namespace generator {
namespace {

// Stands in the copy's tree where a placeholder stood while the fixed markup
// is written; a skeleton that holds one itself gets no template.
constexpr std::string_view hole_target = "folianth-hole";

bool is_placeholder_name(std::string_view name) {
  for (const ContentPlaceholder& placeholder : content_placeholders)
    if (placeholder.name == name) return true;
  return false;
}

// Whether an element of a placeholder's name stands inside another.
bool placeholders_nest(const dom::Document& doc) {
  // An outer placeholder replaced by its marker would take the inner one out of the tree with it,
  // and the inner one's hole would never appear in the markup.
  for (const ContentPlaceholder& placeholder : content_placeholders) {
    for (const dom::NodePtr& element : doc.getElementsByTagName(placeholder.name)) {
      for (dom::NodePtr up = element->parentNode(); up; up = up->parentNode())
        if (up->nodeType() == dom::NODE_ELEMENT && is_placeholder_name(up->nodeName())) return true;
    }
  }
  return false;
}

void append_anchor(std::string_view text, std::string_view target, std::string& out) {
  // An empty target is a reference that matched no title; it still becomes an anchor, but without
  // the attribute.
  if (target.empty()) {
    out += "<a>";
  } else {
    out += "<a href=\"";
    dom::append_attribute_value_markup(target, out);
    out += "\">";
  }
  dom::append_text_markup(text, out);
  out += "</a>";
}

}  // namespace

std::optional<PageTemplate> PageTemplate::of(const dom::Document& skeleton) {
  // The markers are put into a deep copy, so the caller's skeleton keeps its placeholders.
  const auto copy = std::static_pointer_cast<dom::Document>(skeleton.cloneNode(true));
  const dom::NodePtr root = copy->documentElement();
  if (!root) return std::nullopt;

  if (placeholders_nest(*copy)) return std::nullopt;

  PageTemplate pattern;
  std::array<dom::NodePtr, placeholder_count> found;
  for (std::size_t p = 0; p < placeholder_count; ++p) {
    pattern.repeated_[p] = copy->getElementsByTagName(content_placeholders[p].name).length() > 1;
    found[p] = dom::single_element_named(*copy, content_placeholders[p].name);
    if (!found[p]) continue;
    const dom::NodePtr parent = found[p]->parentNode();
    // The root cannot give way to a marker, since its own markup is what gets cut up below.
    if (found[p] == root || !parent || dom::is_void_element(parent->nodeName())) return std::nullopt;
  }

  std::string marker_prefix = "<?" + std::string(hole_target) + " ";
  // Must run before the markers go in: a marker already there would be taken for a hole when the
  // markup is cut.
  if (root->xml().find(marker_prefix) != std::string::npos) return std::nullopt;
  for (std::size_t p = 0; p < placeholder_count; ++p) {
    if (!found[p]) continue;
    // Taken before the element is replaced; bytes puts it back on pages that leave this
    // placeholder unfilled.
    pattern.kept_[p] = platform::to_system_code_page(found[p]->xml());
    found[p]->parentNode()->replaceChild(copy->createProcessingInstruction(hole_target, std::to_string(p)), found[p]);
  }

  // The markers come out in document order.
  const std::string markup = root->xml();
  // With markers 2 and 0 in that order, holes_ becomes 2, 0 and pieces_ gets three parts: before,
  // between and after. There is one piece more than there are holes, even if some are empty.
  std::size_t start = 0;
  for (std::size_t at = markup.find(marker_prefix); at != std::string::npos; at = markup.find(marker_prefix, start)) {
    const std::size_t end = markup.find("?>", at);
    pattern.pieces_.push_back(platform::to_system_code_page(std::string_view(markup).substr(start, at - start)));
    pattern.holes_.push_back(std::stoul(markup.substr(at + marker_prefix.size(), end - at - marker_prefix.size())));
    start = end + 2;
  }
  pattern.pieces_.push_back(platform::to_system_code_page(std::string_view(markup).substr(start)) + "\r\n");
  return pattern;
}

bool PageTemplate::Page::fill(std::size_t placeholder, std::string_view text) {
  if (!pattern_->fillable(placeholder) || markup_[placeholder]) return false;
  // Filled from here on, even with empty text, so the kept markup no longer shows and a second
  // fill returns false.
  std::string& markup = markup_[placeholder].emplace();
  const bool in_pre = content_placeholders[placeholder].filling == Filling::pre_element;
  if (in_pre) markup += "<pre>";
  dom::append_text_markup(text, markup);
  if (in_pre) markup += "</pre>";
  return true;
}

bool PageTemplate::Page::add_links(const std::vector<std::string>& links) {
  std::size_t placeholder = 0;
  while (content_placeholders[placeholder].filling != Filling::links) ++placeholder;
  if (!pattern_->fillable(placeholder)) return false;
  std::string& markup = markup_[placeholder].emplace();
  // The list alternates text and target: four strings give i = 1 and 3, two anchors with one
  // separator. An empty list leaves empty markup, which removes the placeholder from the page.
  for (std::size_t i = 1; i <= links.size(); i += 2) {
    if (i > 1) markup += " | ";
    // As on a page built on the tree, a list of odd length has no target for
    // its last text.
    append_anchor(links.at(i - 1), links.at(i), markup);
  }
  return true;
}

std::string PageTemplate::Page::bytes() const {
  std::string page = pattern_->pieces_.front();
  for (std::size_t hole = 0; hole < pattern_->holes_.size(); ++hole) {
    // A hole that was not filled has kept markup, because PageTemplate::of stores it for each
    // placeholder it replaces by a marker.
    const std::size_t placeholder = pattern_->holes_[hole];
    if (markup_[placeholder])
      page += platform::to_system_code_page(*markup_[placeholder]);
    else
      page += *pattern_->kept_[placeholder];
    page += pattern_->pieces_[hole + 1];
  }
  return page;
}

}  // namespace generator
