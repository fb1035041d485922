#pragma once
// Builds the layer's own tree from libxml2's parse.

#include <cstddef>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include "dom/document.h"

namespace dom {

struct BuildRefusal {
  std::string reason;
  int line = 0;
};

class TreeBuilder;

// Fills the empty `target` while `context` parses, and frees libxml2's nodes
// as they are converted: each time a child element of the root ends, the
// root's content up to it is converted, so that libxml2's tree and ours never
// both stand whole. White space alone between markup is dropped (unless
// xml:space="preserve" holds), internal entities are expanded, references to
// other entities stay references. `input_size` is the size of the text to
// parse; the expanded tree may hold at most ten times as much (at least
// 1 MiB). Made before the parse, finished after it, on one thread.
class TreeBuildingParse {
 public:
  TreeBuildingParse(xmlParserCtxt& context, Document& target, std::size_t input_size);
  ~TreeBuildingParse();
  TreeBuildingParse(const TreeBuildingParse&) = delete;
  TreeBuildingParse& operator=(const TreeBuildingParse&) = delete;

  // Rethrows what a conversion during the parse threw (std::bad_alloc); the
  // parse was stopped there.
  void rethrow_failure() const;
  // After a parse that gave the well-formed `parsed`: converts the rest. A
  // refusal, met during the parse or now, leaves `target` partly filled: the
  // caller empties it.
  std::optional<BuildRefusal> finish(xmlDoc& parsed);
  // The line of the child element of the root that the parse is inside, or
  // 0 between them.
  int open_root_child_line() const { return open_root_child_line_; }

 private:
  static TreeBuildingParse* of(void* context);
  static void on_start_element(void* context, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri,
                               int nb_namespaces, const xmlChar** namespaces, int nb_attributes, int nb_defaulted,
                               const xmlChar** attributes);
  static void on_end_element(void* context, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri);
  void take_root_content(xmlDoc& doc, xmlNode* root);

  xmlParserCtxt& context_;
  xmlSAXHandler handlers_;  // the context's handlers as they were
  std::unique_ptr<TreeBuilder> builder_;
  void* previous_private_;
  std::optional<BuildRefusal> refusal_;
  std::exception_ptr failure_;
  int open_root_child_line_ = 0;
};

}  // namespace dom
