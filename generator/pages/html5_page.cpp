/*
 * Turns a built page tree into an HTML5 file in three steps that edit the tree in place and then
 * frame its markup. The charset and title edits both go through the same head lookup, which
 * creates a head only when one is missing, so either may run first. Both must run before the tree
 * is serialized for the byte step.
 */
#include "generator/pages/html5_page.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "dom/set_attribute.h"

namespace generator {
namespace {

// Sizes are compared first because std::equal reads as much of `b` as `a` is long. The casts keep
// bytes above 0x7f from reaching std::tolower as negative values.
bool same_letters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The first child element of `parent` named `name`, in any letter case.
dom::NodePtr child_element(const dom::NodePtr& parent, std::string_view name) {
  for (const dom::NodePtr& child : parent->childNodes())
    if (child->nodeType() == dom::NODE_ELEMENT && same_letters(child->nodeName(), name)) return child;
  return nullptr;
}

dom::NodePtr attribute_named(const dom::NodePtr& element, std::string_view name) {
  for (const dom::NodePtr& attribute : element->attributes())
    if (same_letters(attribute->nodeName(), name)) return attribute;
  return nullptr;
}

// An http-equiv of "Content-Type" counts whatever the element's content attribute says.
bool declares_charset(const dom::NodePtr& element) {
  if (!same_letters(element->nodeName(), "meta")) return false;
  if (attribute_named(element, "charset")) return true;
  const dom::NodePtr equiv = attribute_named(element, "http-equiv");
  return equiv && same_letters(equiv->text(), "content-type");
}

// Gathers in document order and changes nothing, so the caller can replace nodes without
// disturbing the child lists walked here. `node` itself is not tested.
void collect_declarations(const dom::NodePtr& node, std::vector<dom::NodePtr>& found) {
  for (const dom::NodePtr& child : node->childNodes()) {
    if (child->nodeType() != dom::NODE_ELEMENT) continue;
    if (declares_charset(child)) found.push_back(child);
    collect_declarations(child, found);
  }
}

// Builds a new element on each call, since a DOM node can stand in only one place.
dom::NodePtr utf8_meta(const dom::DocumentPtr& page) {
  const dom::NodePtr meta = page->createElement("meta");
  dom::set_attribute(page, meta, "charset", "UTF-8");
  return meta;
}

// The head of the root element, made first in it when there is none.
dom::NodePtr head_of(const dom::DocumentPtr& page, const dom::NodePtr& root) {
  if (dom::NodePtr head = child_element(root, "head")) return head;
  const dom::NodePtr head = page->createElement("head");
  const dom::ChildList children = root->childNodes();
  if (children.length() == 0) root->appendChild(head);
  else root->insertBefore(head, children.item(0));
  return head;
}

}  // namespace

void declare_utf8(const dom::DocumentPtr& page) {
  const dom::NodePtr root = page->documentElement();
  if (!root) return;
  std::vector<dom::NodePtr> declarations;
  collect_declarations(root, declarations);
  bool in_head = false;
  const dom::NodePtr head = child_element(root, "head");
  for (const dom::NodePtr& declaration : declarations) {
    // Read before the replacement, which detaches the declaration from its parent. Only a direct
    // child of the head counts: a lone meta in the body is replaced, and the head still gets its
    // own.
    in_head = in_head || declaration->parentNode() == head;
    declaration->parentNode()->replaceChild(utf8_meta(page), declaration);
  }
  if (in_head) return;
  const dom::NodePtr target = head_of(page, root);
  const dom::ChildList children = target->childNodes();
  if (children.length() == 0) target->appendChild(utf8_meta(page));
  else target->insertBefore(utf8_meta(page), children.item(0));
}

void lead_title(const dom::DocumentPtr& page, std::string_view entry_title) {
  const dom::NodePtr root = page->documentElement();
  if (!root) return;
  const dom::NodePtr head = head_of(page, root);
  dom::NodePtr title = child_element(head, "title");
  if (!title) title = head->appendChild(page->createElement("title"));
  const std::string text = title->text();
  const std::string led = std::string(entry_title) + std::string(title_separator);
  // Makes a second call harmless. The separator is part of the test, so for "open-file" a title
  // "open-file-ex" is still led.
  if (text == entry_title || text.starts_with(led)) return;
  if (text.empty()) title->setText(entry_title);
  else title->setText(led + text);
}

std::string html5_page_bytes(std::string_view markup) {
  std::string bytes = "<!DOCTYPE html>\r\n";
  // The doctype line is 17 bytes, so 100 bytes of markup reserve 119.
  bytes.reserve(bytes.size() + markup.size() + 2);
  bytes += markup;
  bytes += "\r\n";
  return bytes;
}

}  // namespace generator
