/*
 * Finds a root html element that names no language, and gives its source line so that a caller can
 * point at it.
 */
#include "generator/pages/skeleton_language.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace generator {
namespace {

bool is_html(const std::string& name) {
  // The size is compared first because std::equal reads as many characters of "html" as the name
  // has.
  return name.size() == 4 && std::equal(name.begin(), name.end(), "html", [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == b;
         });
}

}  // namespace

std::optional<int> html_without_language(const dom::NodePtr& root) {
  if (!root || root->nodeType() != dom::NODE_ELEMENT || !is_html(root->nodeName())) return std::nullopt;
  const dom::AttributeMap attributes = root->attributes();
  if (attributes.getNamedItem("lang") || attributes.getNamedItem("xml:lang")) return std::nullopt;
  return root->sourceLine();
}

}  // namespace generator
