// The template applier: instantiates the stylesheet's templates over the
// source document. Every new node is made by work_doc and stays outside the
// source tree, so neither the source nor the stylesheet changes.

#include <exception>
#include <stdexcept>
#include <string>

#include "bench/bench_actions.h"
#include "generator/messages.h"
#include "generator/run/run_error.h"

namespace bench {
namespace {

dom::NodePtr make_collection(dom::Document& doc, const dom::NodePtr& content) {
  dom::NodePtr collection = doc.createElement("collection");
  collection->appendChild(content);
  return collection;
}

// Copies of all children of `from`, each inserted before `marker`.
void insert_copies_of_children(const dom::NodePtr& from, const dom::NodePtr& marker) {
  dom::NodePtr parent = marker->parentNode();
  // Count once, read anew at each index: the passes are settled before the first.
  const std::size_t count = from->childNodes().length();
  for (std::size_t i = 0; i < count; ++i) {
    parent->insertBefore(from->childNodes().item(i)->cloneNode(true), marker);
  }
}

// Stops the instantiation where a marker cannot be filled.
struct MarkerNotFilled {};

std::string match_of(const dom::NodePtr& inTemplate) {
  dom::NodePtr match = inTemplate->attributes().getNamedItem("match");
  return match ? match->text() : std::string();
}

void fill_template_instance(dom::Document& instance, const dom::NodePtr& inDoc, const dom::NodePtr& inTemplate,
                            platform::DebugTrace& trace) {
  // Both passes act on the markers of the tree as the pass finds it: content
  // they bring in may hold the marker again, and that must not be visited.
  const dom::NodeList apply_markers = instance.getElementsByTagName("xsl:apply-templates");
  for (const dom::NodePtr& marker : apply_markers) {
    insert_copies_of_children(inDoc, marker);
    marker->parentNode()->removeChild(marker);
  }

  const dom::NodeList value_markers = instance.getElementsByTagName("xsl:value-of");
  for (const dom::NodePtr& marker : value_markers) {
    dom::NodePtr select = marker->attributes().getNamedItem("select");
    if (!select) throw MarkerNotFilled{};
    const std::string pattern = select->text();
    if (pattern.empty()) continue;
    dom::NodePtr selected;
    try {
      selected = inDoc->selectSingleNode(pattern);
    } catch (const dom::DomError& error) {
      // A pattern that the selection rejects (a prefix nothing binds, a
      // malformed expression) stops the instance as one that selects no
      // node does. The trace says which pattern it was.
      trace.write("テンプレート (match=\"" + match_of(inTemplate) + "\") の xsl:value-of select=\"" + pattern +
                  "\" は評価できないので、ここから後のマーカーは置き換えません: " + error.what());
      throw MarkerNotFilled{};
    }
    if (!selected) throw MarkerNotFilled{};
    insert_copies_of_children(selected, marker);
    marker->parentNode()->removeChild(marker);
  }
}

}  // namespace

void BenchActions::apply_toplevel(const dom::NodePtr& inNode, dom::NodePtr& oNode) {
  dom::Document& doc = *require_work_doc();
  if (inNode->nodeType() != dom::NODE_ELEMENT) {
    oNode = make_collection(doc, inNode->cloneNode(true));
    return;
  }

  dom::NodePtr copy = doc.createElement(inNode->nodeName());
  for (const dom::NodePtr& attribute : inNode->attributes()) {
    copy->attributes().setNamedItem(attribute->cloneNode(true));
  }

  // Count once, read anew at each index: the passes are settled before the first.
  const std::size_t child_count = inNode->childNodes().length();
  for (std::size_t i = 0; i < child_count; ++i) {
    dom::NodePtr result;
    apply_toplevel(inNode->childNodes().item(i), result);
    // Count once, read anew at each index: the passes are settled before the first.
    const std::size_t output_count = result->childNodes().length();
    for (std::size_t j = 0; j < output_count; ++j) {
      copy->appendChild(result->childNodes().item(j)->cloneNode(true));
    }
  }

  dom::NodePtr found;
  if (search_xsl_pattern(inNode->baseName(), xsl_skel().getTop(), found)) {
    search_and_replace_template(copy, found, oNode);
    return;
  }
  oNode = make_collection(doc, copy);
}

bool BenchActions::search_xsl_pattern(std::string_view str, const dom::NodePtr& node, dom::NodePtr& outNode) {
  if (!node) throw generator::RunError(generator::stylesheet_without_root());
  // Count once, read anew at each index: the passes are settled before the first.
  const std::size_t count = node->childNodes().length();
  for (std::size_t i = 0; i < count; ++i) {
    // A child that is no template, a template without a "match" (one with
    // only a name, say) and a child on which an operation fails are passed
    // over alike: the search goes on with the next child.
    try {
      dom::NodePtr child = node->childNodes().item(i);
      if (child->baseName() != "template") continue;
      dom::NodePtr match = child->attributes().getNamedItem("match");
      if (!match) continue;
      if (match->text() == str) {
        outNode = child;
        return true;
      }
    } catch (const std::exception&) {
    }
  }
  return false;
}

void BenchActions::search_and_replace_template(const dom::NodePtr& inDoc, const dom::NodePtr& inTemplate,
                                            dom::NodePtr& oNode) {
  dom::DocumentPtr instance = dom::Document::create();
  instance->async = false;
  // A marker that cannot be filled (no "select", a pattern that selects no
  // node or that the selection rejects) ends the instantiation quietly: what has been replaced so far
  // stays, that marker and the later ones stay as they are.
  try {
    instance->setDocumentElement(inTemplate->cloneNode(true));
    fill_template_instance(*instance, inDoc, inTemplate, *trace_);
  } catch (const MarkerNotFilled&) {
  } catch (const std::exception&) {
  }
  oNode = instance->documentElement();
}

void BenchActions::applyTest_Click() {
  const auto not_loaded = [](const std::string& path) {
    return generator::RunError(generator::template_file_not_loaded(path));
  };
  if (!xsl_skel().load(template_stylesheet)) throw not_loaded(template_stylesheet);
  skeleton::xml_skelton source(*messages_);
  if (!source.load(template_source)) throw not_loaded(template_source);
  work_doc = source.getDoc();

  dom::NodePtr result;
  apply_toplevel(work_doc->documentElement(), result);
  // Count once, read anew at each index: the passes are settled before the first.
  const std::size_t count = result->childNodes().length();
  for (std::size_t i = 0; i < count; ++i) {
    trace_->write(std::to_string(i) + " " + result->childNodes().item(i)->xml());
  }
}

}  // namespace bench
