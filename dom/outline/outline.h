#pragma once
// A streaming reader for long documents of one level of records: what a
// caller reads of each child of the root element and of that child's children, without building the
// whole tree and without holding the whole file.

#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <string_view>

namespace platform {
class InputFile;
}

namespace dom {

// A child node of an element under the root, as the layer's tree holds it.
struct OutlineChild {
  std::string_view name;  // Node::nodeName(): an element's name as written, "#text" for a text node
  std::string_view text;  // what Node::text() gives for that node
  int line = 0;           // Node::sourceLine()
};

// A child element of the root element.
struct OutlineElement {
  std::string_view name;
  int line = 0;                            // sourceLine() of the element
  std::span<const OutlineChild> children;  // its child nodes, in document order
};

// Reads `path` as Document::load parses it and calls `use` for each child
// element of the root element, in document order; the views are valid only
// during the call. Returns true when the whole document was read and the
// outline stands for it exactly as Document::load's tree would. Returns
// false when it does not: the file cannot be read, is not well-formed, or
// holds anything the outline does not represent exactly (a document type,
// entity references other than the predefined five and character
// references, CDATA sections, comments or processing instructions inside the
// root, xml:space, namespaces or prefixed names, text other than white space
// directly under the root, anything libxml2 complains about). The caller
// then discards whatever `use` was given and loads the document with
// Document::load, which gives the exact outcome and error. What `use`
// throws ends the reading and reaches the caller. The file is read on the
// calling thread, through one parser.
bool read_outline(const std::string& path, const std::function<void(const OutlineElement&)>& use);
// As read_outline, from a file the caller has opened: every read of it goes
// to that one open file.
bool read_outline(const platform::InputFile& file, const std::function<void(const OutlineElement&)>& use);

// Bytes of a file: `size` of them from `offset`; whole_file reaches to its end.
struct FileRange {
  std::uint64_t offset = 0;
  std::uint64_t size = 0;
};
inline constexpr std::uint64_t whole_file = std::numeric_limits<std::uint64_t>::max();

// As read_outline, over the document that `ranges` of `file` make one after
// another, as if they were one file: its lines are counted in those bytes
// alone. False also when a range reaches past the file's end.
bool read_outline_ranges(const platform::InputFile& file, std::span<const FileRange> ranges,
                         const std::function<void(const OutlineElement&)>& use);

}  // namespace dom
