#pragma once
// One run of libxml2's parser over a stream of bytes, turned into the
// elements of an outline: what read_outline does with a file.

#include <functional>

#include <libxml/parser.h>

#include "dom/outline/outline.h"

namespace dom {

// Parses what `read` gives from `source` as Document::load would (`encoding`
// null to read the encoding as the bytes declare it) and hands `use` each
// child element of the root, as read_outline describes. True when the
// stream was a well-formed document that the outline stands for exactly; a
// failure of the source itself is for the caller to tell. What `use` throws
// is raised once the parser has returned.
bool parse_outline(xmlInputReadCallback read, void* source, const char* url, const char* encoding,
                   const std::function<void(const OutlineElement&)>& use);

}  // namespace dom
