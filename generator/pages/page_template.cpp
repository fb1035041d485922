/*
 * Turns a content skeleton into fixed strings with holes between them, so that a page is put
 * together by joining strings instead of copying a tree. PageTemplate::of rejects skeletons that
 * cannot be cut this way, writes the root's markup once and slices it by the spans that come back
 * with it. A Page then gathers markup per placeholder through fill and add_links, and bytes joins
 * pieces and fillings in hole order. A Page keeps only a pointer to its template, so the template
 * must outlive it and stay where it is.
 */
#include "generator/pages/page_template.h"

#include <algorithm>
#include <vector>

#include "dom/markup.h"
#include "dom/single_element.h"
#include "platform/code_page.h"

namespace generator {
namespace {

bool is_placeholder_name(std::string_view name) {
  for (const ContentPlaceholder& placeholder : content_placeholders)
    if (placeholder.name == name) return true;
  return false;
}

// Whether an element of a placeholder's name stands inside another.
bool placeholders_nest(const dom::Document& doc) {
  for (const ContentPlaceholder& placeholder : content_placeholders) {
    for (const dom::NodePtr& element : doc.getElementsByTagName(placeholder.name)) {
      // The walk starts at the parent, so an element does not count as standing inside itself.
      for (dom::NodePtr up = element->parentNode(); up; up = up->parentNode())
        if (up->nodeType() == dom::NODE_ELEMENT && is_placeholder_name(up->nodeName())) return true;
    }
  }
  return false;
}

void append_anchor(std::string_view text, std::string_view target, std::string& out) {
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
  const dom::NodePtr root = skeleton.documentElement();
  if (!root) return std::nullopt;

  // This must come before the cutting: the spans of nested elements would overlap, and the pieces
  // between them could not be cut.
  if (placeholders_nest(skeleton)) return std::nullopt;

  PageTemplate pattern;
  std::array<dom::NodePtr, placeholder_count> found;
  for (std::size_t p = 0; p < placeholder_count; ++p) {
    pattern.repeated_[p] = skeleton.getElementsByTagName(content_placeholders[p].name).length() > 1;
    found[p] = dom::single_element_named(skeleton, content_placeholders[p].name);
    // A name without a single element gets no hole: whatever elements bear it stay as markup
    // inside the fixed pieces.
    if (!found[p]) continue;
    const dom::NodePtr parent = found[p]->parentNode();
    if (found[p] == root || !parent || dom::is_void_element(parent->nodeName())) return std::nullopt;
  }

  std::vector<const dom::Node*> holes;
  // Null pointers go in too, so that spans[p] below belongs to placeholder p.
  for (std::size_t p = 0; p < placeholder_count; ++p) holes.push_back(found[p].get());
  std::vector<dom::Node::MarkupSpan> spans;
  const std::string markup = root->xml(holes, spans);
  // The fillable placeholders do not nest: their markup comes in document
  // order, the fixed pieces between.
  std::vector<std::size_t> in_order;
  for (std::size_t p = 0; p < placeholder_count; ++p)
    if (found[p]) in_order.push_back(p);
  std::sort(in_order.begin(), in_order.end(), [&](std::size_t a, std::size_t b) { return spans[a].start < spans[b].start; });
  const std::string_view text(markup);
  std::size_t start = 0;
  // With spans 10 to 20 and 35 to 40 in 60 bytes of markup, the pieces are 0 to 10, 20 to 35 and
  // 40 to 60.
  for (const std::size_t p : in_order) {
    const dom::Node::MarkupSpan& span = spans[p];
    // The spans count bytes of the unconverted markup, so cutting comes before conversion.
    pattern.unfilled_markup_[p] = platform::to_system_code_page(text.substr(span.start, span.end - span.start));
    pattern.pieces_.push_back(platform::to_system_code_page(text.substr(start, span.start - start)));
    pattern.holes_.push_back(p);
    start = span.end;
  }
  // Added even when there are no holes: bytes relies on one piece more than there are holes.
  pattern.pieces_.push_back(platform::to_system_code_page(std::string_view(markup).substr(start)) + "\r\n");
  return pattern;
}

bool PageTemplate::Page::fill(std::size_t placeholder, std::string_view text) {
  if (!pattern_->fillable(placeholder) || markup_[placeholder]) return false;
  // The emplace alone marks the placeholder as filled, so an empty text still takes its markup out
  // of the page.
  std::string& markup = markup_[placeholder].emplace();
  const bool in_pre = content_placeholders[placeholder].filling == Filling::pre_element;
  if (in_pre) markup += "<pre>";
  dom::append_text_markup(text, markup);
  if (in_pre) markup += "</pre>";
  return true;
}

bool PageTemplate::Page::add_links(const std::vector<std::string>& links) {
  // The search has no bound: the table must keep a row with Filling::links.
  std::size_t placeholder = 0;
  while (content_placeholders[placeholder].filling != Filling::links) ++placeholder;
  if (!pattern_->fillable(placeholder)) return false;
  // Unlike fill, a second call replaces the first one's links, and an empty list leaves nothing in
  // the placeholder's place.
  std::string& markup = markup_[placeholder].emplace();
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
    const std::size_t placeholder = pattern_->holes_[hole];
    if (markup_[placeholder])
      page += platform::to_system_code_page(*markup_[placeholder]);
    else
      page += *pattern_->unfilled_markup_[placeholder];
    page += pattern_->pieces_[hole + 1];
  }
  return page;
}

}  // namespace generator
