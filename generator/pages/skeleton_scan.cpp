/*
 * Gathers in one walk over a skeleton's elements the facts a run checks before it writes pages.
 * scan_skeleton keeps its own stack of steps, and each step carries down what the ancestors
 * settle: whether it is in the head, and which script or style element surrounds it. The small
 * functions above it read names and meta attributes the way HTML does, while placeholder names are
 * compared as written.
 */
#include "generator/pages/skeleton_scan.h"

#include <algorithm>

#include "platform/ascii_text.h"

namespace generator {
namespace {

// An HTML name as a browser reads it: without its prefix, in lower case.
std::string html_name(const std::string& qualified) {
  // "x:Meta" gives "meta"; a name without a colon is only lowered.
  const std::size_t colon = qualified.rfind(':');
  return platform::ascii_lowered(colon == std::string::npos ? qualified : qualified.substr(colon + 1));
}

// Expects a name that html_name has already lowered.
bool is_raw_text_element(const std::string& name) { return name == "script" || name == "style"; }

// A missing attribute and an empty one both give an empty string; has_attribute tells them apart.
std::string attribute_value(const dom::NodePtr& element, std::string_view name) {
  for (const dom::NodePtr& attribute : element->attributes())
    if (html_name(attribute->nodeName()) == name) return attribute->nodeValue();
  return {};
}

bool has_attribute(const dom::NodePtr& element, std::string_view name) {
  for (const dom::NodePtr& attribute : element->attributes())
    if (html_name(attribute->nodeName()) == name) return true;
  return false;
}

// The charset that the "content" of a http-equiv="Content-Type" meta names
// ("text/html; charset=Shift_JIS"), or no name.
std::optional<std::string> charset_in_content(std::string_view content) {
  // Lowering ASCII letters keeps every byte position, so an offset found in the copy also fits the
  // original, from which the name is cut with its letter case kept.
  const std::string lowered = platform::ascii_lowered(content);
  const std::size_t at = lowered.find("charset");
  if (at == std::string::npos) return std::nullopt;
  // 7 is the length of "charset"; space is allowed on both sides of the equals sign.
  std::string_view rest = platform::trimmed_of_xml_space(content.substr(at + 7));
  if (!rest.starts_with('=')) return std::nullopt;
  rest = platform::trimmed_of_xml_space(rest.substr(1));
  if (!rest.empty() && (rest.front() == '"' || rest.front() == '\'')) {
    const char quote = rest.front();
    rest.remove_prefix(1);
    // Without a closing quote, find gives npos and the whole rest is the name.
    return std::string(rest.substr(0, rest.find(quote)));
  }
  return std::string(rest.substr(0, rest.find_first_of("; \t\r\n")));
}

// A meta element's charset declaration, if it is one.
std::optional<std::string> declared_charset(const dom::NodePtr& meta) {
  // The charset attribute wins over http-equiv, and counts as a declaration even when it is empty.
  if (has_attribute(meta, "charset")) return attribute_value(meta, "charset");
  if (platform::ascii_lowered(platform::trimmed_of_xml_space(attribute_value(meta, "http-equiv"))) == "content-type")
    return charset_in_content(attribute_value(meta, "content"));
  return std::nullopt;
}

struct Step {
  dom::NodePtr node;
  std::string raw_text_element;  // the script or style element it stands in
  bool in_head = false;
};

}  // namespace

SkeletonScan scan_skeleton(const dom::Document& doc, std::span<const std::string_view> placeholders) {
  SkeletonScan scan;
  scan.placeholder_lines.resize(placeholders.size());
  const dom::NodePtr root = doc.documentElement();
  if (!root) return scan;
  scan.root_line = root->sourceLine();

  // Depth first, in document order, without recursion: a skeleton may nest
  // as deep as the parser lets it.
  std::vector<Step> pending{{root, {}, false}};
  while (!pending.empty()) {
    // Moved out of the stack first: node refers into this local step, so it stays valid when the
    // push_back calls below make the vector grow.
    Step step = std::move(pending.back());
    pending.pop_back();
    const dom::NodePtr& node = step.node;
    const std::string name = html_name(node->nodeName());

    const auto placeholder = std::find(placeholders.begin(), placeholders.end(), node->nodeName());
    if (placeholder != placeholders.end()) {
      scan.placeholder_lines[placeholder - placeholders.begin()].push_back(node->sourceLine());
      // Looks at the ancestors' element, not at this one, and keeps the first case in document
      // order.
      if (!step.raw_text_element.empty() && !scan.in_raw_text)
        scan.in_raw_text = SkeletonScan::InRawText{node->nodeName(), step.raw_text_element, node->sourceLine()};
    }
    bool in_head = step.in_head;
    // Only the first head switches in_head on; a later head beside it adds no charsets.
    if (name == "head" && !scan.has_head) {
      scan.has_head = true;
      scan.head_line = node->sourceLine();
      in_head = true;
    }
    if (in_head && name == "meta") {
      if (auto charset = declared_charset(node))
        scan.charsets.push_back({std::move(*charset), node->sourceLine()});
    }
    std::string raw_text_element = step.raw_text_element;
    // The outermost script or style is kept, spelt as in the skeleton, and handed down to all its
    // descendants.
    if (raw_text_element.empty() && is_raw_text_element(name)) raw_text_element = node->nodeName();

    const dom::ChildList children = node->childNodes();
    // Children are pushed last to first, so that the first one is popped next and the walk keeps
    // document order.
    for (std::size_t i = children.length(); i-- > 0;) {
      dom::NodePtr child = children.item(i);
      if (child->nodeType() == dom::NODE_ELEMENT) pending.push_back({std::move(child), raw_text_element, in_head});
    }
  }
  return scan;
}

}  // namespace generator
