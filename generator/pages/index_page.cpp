/*
 * Builds the index page as a run of converted pieces, a buffer of links still in UTF-8, and the
 * markup that closes the page. Output joins them in that order, so links appear as they were
 * added.
 */
#include "generator/pages/index_page.h"

#include <vector>

#include "dom/document.h"
#include "dom/markup.h"
#include "platform/code_page.h"

namespace generator {
namespace {

// Links are converted once this many bytes of them wait.
constexpr std::size_t pending_bytes = 64 * 1024;

}  // namespace

IndexPage::IndexPage(const dom::Node& links_element) {
  const dom::Node* const cut_at[] = {&links_element};
  std::vector<dom::Node::MarkupSpan> spans;
  const std::string markup = links_element.ownerDocument()->documentElement()->xml(cut_at, spans);
  // Cut between two characters: the pieces convert as the whole line would.
  converted_.push_back(platform::to_system_code_page(std::string_view(markup).substr(0, spans.front().content_end)));
  after_ = markup.substr(spans.front().content_end);
}

void IndexPage::add_link(std::string_view target, std::string_view text) {
  pending_ += "<a href=\"";
  dom::append_attribute_value_markup(target, pending_);
  pending_ += "\">";
  dom::append_text_markup(text, pending_);
  pending_ += "</a><br/>";
  // Tested only after a whole link, so no character is split between pieces: 65,530 bytes waiting
  // plus a link of 50 convert together as 65,580.
  if (pending_.size() >= pending_bytes) convert_pending();
}

void IndexPage::convert_pending() {
  converted_.push_back(platform::to_system_code_page(pending_));
  // Emptied so that the tail does not write these links again.
  pending_.clear();
}

// Leaves the pending links in place, so more can be added after a copy of the bytes is taken.
std::string IndexPage::tail() const {
  return platform::to_system_code_page(pending_) + platform::to_system_code_page(after_) + "\r\n";
}

std::string IndexPage::bytes() const& {
  const std::string end = tail();
  std::size_t size = end.size();
  for (const std::string& piece : converted_) size += piece.size();
  std::string bytes;
  bytes.reserve(size);
  for (const std::string& piece : converted_) bytes += piece;
  return bytes += end;
}

std::string IndexPage::bytes() && {
  const std::string end = tail();
  std::size_t size = end.size();
  for (const std::string& piece : converted_) size += piece.size();
  std::string bytes;
  bytes.reserve(size);
  for (std::string& piece : converted_) {
    bytes += piece;
    // Swapping releases the piece's buffer, which clear() need not do; the pieces are empty
    // afterwards.
    std::string().swap(piece);
  }
  return bytes += end;
}

}  // namespace generator
