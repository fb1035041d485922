#pragma once
// Turns a document parsed by libxml2 into the layer's own tree.

#include <cstddef>
#include <optional>
#include <string>

#include <libxml/tree.h>

#include "dom/document.h"

namespace dom {

struct BuildRefusal {
  std::string reason;
  int line = 0;
};

// Fills the empty `target` with the nodes of `source`: white space alone
// between markup is dropped (unless xml:space="preserve" holds), internal
// entities are expanded, references to other entities stay references.
// `input_size` is the size of the parsed text; the expanded tree may hold at
// most ten times as much (at least 1 MiB). A refusal leaves `target` partly
// filled: the caller empties it.
std::optional<BuildRefusal> build_tree(xmlDoc& source, Document& target, std::size_t input_size);

}  // namespace dom
