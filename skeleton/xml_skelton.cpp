#include "skeleton/xml_skelton.h"

#include <memory>
#include <string>

#include "dom/set_attribute.h"
#include "dom/single_element.h"
#include "skeleton/load_failure.h"
#include "platform/input_file.h"
#include "platform/text_file.h"

namespace skeleton {

xml_skelton::xml_skelton(platform::MessageService& messages) : messages_(&messages) {}

dom::NodePtr xml_skelton::getTop() const { return doc_ ? doc_->documentElement() : nullptr; }

bool xml_skelton::load(const std::string& fullpath) { return load(platform::InputFile::open(fullpath)); }

bool xml_skelton::load(const platform::InputFile& file) {
  // The new Document replaces the old one before anything is read, so a
  // failed load leaves the skeleton empty rather than with the old page.
  doc_ = dom::Document::create();
  doc_->async = false;
  if (doc_->load(file)) return true;
  messages_->show(platform::box_text(load_failure(file.path(), doc_->parseError())));
  return false;
}

bool xml_skelton::load_copy_of(const xml_skelton& source) {
  if (!source.getTop()) {
    doc_ = dom::Document::create();
    doc_->async = false;
    return false;
  }
  doc_ = std::static_pointer_cast<dom::Document>(source.doc_->cloneNode(true));
  doc_->async = false;
  return true;
}

bool xml_skelton::link_element(dom::NodePtr& rNode) const { return search_element("link", rNode); }

bool xml_skelton::search_element(std::string_view str, dom::NodePtr& rNode) const {
  if (!doc_) return false;
  dom::NodePtr found = dom::single_element_named(*doc_, str);
  if (!found) return false;
  rNode = std::move(found);
  return true;
}

bool xml_skelton::replace_emptag_to_text(std::string_view tagname, std::string_view text) {
  dom::NodePtr placeholder;
  if (!search_element(tagname, placeholder)) return false;
  placeholder->parentNode()->replaceChild(make_text(text), placeholder);
  return true;
}

bool xml_skelton::replace_element(std::string_view name, std::string_view newname, std::string_view newtext) {
  dom::NodePtr placeholder;
  if (!search_element(name, placeholder)) return false;
  dom::NodePtr element = doc_->createElement(newname);
  placeholder->parentNode()->replaceChild(element, placeholder);
  element->setText(newtext);
  return true;
}

bool xml_skelton::save(const std::string& fullpath) const { return save(fullpath, platform::PriorFile::unknown); }

bool xml_skelton::save(const std::string& fullpath, platform::PriorFile target) const {
  dom::NodePtr top = getTop();
  // Checked before the file is opened, so an existing page is not replaced
  // by an empty one.
  if (!top) throw dom::DomError(fullpath + " に書き出す文書にルート要素がありません");
  platform::write_text_lines(fullpath, {top->xml()}, target);
  return true;
}

bool xml_skelton::add_a_link(std::string_view linkto_url, std::string_view text, std::string_view sep) {
  dom::NodePtr link;
  if (!link_element(link)) return false;
  if (!sep.empty()) link->appendChild(make_text(sep));
  link->appendChild(make_anchor(linkto_url, text));
  return true;
}

bool xml_skelton::add_links(const std::vector<std::string>& arr) {
  dom::NodePtr link;
  if (!link_element(link)) return false;
  dom::NodePtr parent = link->parentNode();
  std::string separator;
  const std::size_t count = arr.size();
  for (std::size_t i = 1; i <= count; i += 2) {
    if (!separator.empty()) parent->insertBefore(make_text(separator), link);
    // Positions count from 1: the target of the pair at i is item i + 1. A
    // list of odd length has no target for its last text, and at() says so.
    const std::string& target = arr.at(i);
    const std::string& link_text = arr.at(i - 1);
    parent->insertBefore(make_anchor(target, link_text), link);
    separator = " | ";
  }
  parent->removeChild(link);
  return true;
}

void xml_skelton::set_attribute(const dom::NodePtr& element, std::string_view name, std::string_view value) {
  dom::set_attribute(doc_, element, name, value);
}

dom::NodePtr xml_skelton::make_anchor(std::string_view target, std::string_view link_text) {
  dom::NodePtr anchor = doc_->createElement("a");
  // No target means the link leads nowhere (a see-also that names no entry):
  // the anchor shows its text without an "href".
  if (!target.empty()) set_attribute(anchor, "href", target);
  anchor->setText(link_text);
  return anchor;
}

dom::NodePtr xml_skelton::make_text(std::string_view text) { return doc_->createTextNode(text); }

}  // namespace skeleton
