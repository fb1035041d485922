// The template applier: instantiates the stylesheet's templates over the
// source document. Every new node is made by work_doc and stays outside the
// source tree, so neither the source nor the stylesheet changes.

#include <exception>
#include <stdexcept>
#include <string>

#include "bench/bench_actions.h"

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
  const std::size_t count = from->childNodes().length();
  for (std::size_t i = 0; i < count; ++i) {
    parent->insertBefore(from->childNodes().item(i)->cloneNode(true), marker);
  }
}

// Stops the instantiation where a marker cannot be filled.
struct MarkerNotFilled {};

void fill_template_instance(dom::Document& instance, const dom::NodePtr& inDoc) {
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
    dom::NodePtr selected = inDoc->selectSingleNode(pattern);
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
  const std::size_t attribute_count = inNode->attributes().length();
  for (std::size_t i = 0; i < attribute_count; ++i) {
    copy->attributes().setNamedItem(inNode->attributes().item(i)->cloneNode(true));
  }

  const std::size_t child_count = inNode->childNodes().length();
  for (std::size_t i = 0; i < child_count; ++i) {
    dom::NodePtr result;
    apply_toplevel(inNode->childNodes().item(i), result);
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
  if (!node) throw std::runtime_error("スタイルシートにルート要素がありません");
  const std::size_t count = node->childNodes().length();
  for (std::size_t i = 0; i < count; ++i) {
    // A child that cannot be examined (a template with only a name, say) is
    // passed over.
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
  // A marker that cannot be filled ends the instantiation quietly: what has
  // been replaced so far stays, that marker and the later ones stay as they
  // are.
  try {
    instance->setDocumentElement(inTemplate->cloneNode(true));
    fill_template_instance(*instance, inDoc);
  } catch (const MarkerNotFilled&) {
  } catch (const std::exception&) {
  }
  oNode = instance->documentElement();
}

void BenchActions::applyTest_Click() {
  const auto not_loaded = [](const char* path) {
    return std::runtime_error(std::string("エラー 10: ") + path + " を読み込めませんでした");
  };
  if (!xsl_skel().load(template_stylesheet_path)) throw not_loaded(template_stylesheet_path);
  skeleton::xml_skelton source(*messages_);
  if (!source.load(template_source_path)) throw not_loaded(template_source_path);
  work_doc = source.getDoc();

  dom::NodePtr result;
  apply_toplevel(work_doc->documentElement(), result);
  const std::size_t count = result->childNodes().length();
  for (std::size_t i = 0; i < count; ++i) {
    trace_->write(std::to_string(i) + " " + result->childNodes().item(i)->xml());
  }
}

}  // namespace bench
