#pragma once
// Inside the document layer only: what each type of node may hold, after the
// DOM's table of node types.

#include "dom/node.h"

namespace dom {

// Elements, Documents and fragments hold children; every other node holds
// none (an attribute's value and the data of text are values, not children).
inline bool holds_content(int type) {
  return type == NODE_ELEMENT || type == NODE_DOCUMENT || type == NODE_DOCUMENT_FRAGMENT;
}

// Attributes, text, CDATA sections, comments and processing instructions
// have a value; the other nodes have none.
inline bool has_value(int type) {
  return type == NODE_ATTRIBUTE || type == NODE_TEXT || type == NODE_CDATA_SECTION || type == NODE_COMMENT ||
         type == NODE_PROCESSING_INSTRUCTION;
}

// Whether a node of type `child` may stand directly under one of type
// `parent`. A Document holds elements, a document type, comments and
// processing instructions (how many of each is for the caller to count);
// an element or a fragment holds everything of a content but a document type.
inline bool may_hold(int parent, int child) {
  switch (parent) {
    case NODE_DOCUMENT:
      return child == NODE_ELEMENT || child == NODE_DOCUMENT_TYPE || child == NODE_COMMENT ||
             child == NODE_PROCESSING_INSTRUCTION;
    case NODE_ELEMENT:
    case NODE_DOCUMENT_FRAGMENT:
      return child == NODE_ELEMENT || child == NODE_TEXT || child == NODE_CDATA_SECTION || child == NODE_COMMENT ||
             child == NODE_PROCESSING_INSTRUCTION || child == NODE_ENTITY_REFERENCE;
    default: return false;
  }
}

}  // namespace dom
