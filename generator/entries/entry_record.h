#pragma once
// An entry as its page and the index read it: the first child (whose text
// is the title) and the children that fill a placeholder of the content
// skeleton, in order. Small enough to keep for every entry of a large list,
// where the entry's whole tree would cost several times the list's size.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dom/node.h"

namespace generator {

class EntryRecord {
 public:
  // A child fills a placeholder, and is named by it, unless it is the
  // first: only then is its name kept, ahead of every text.
  struct Child {
    std::uint32_t offset;  // of its text
    std::uint32_t text_size;
    int line;
    // Index into content_placeholders of the placeholder it fills, or
    // no_placeholder.
    std::uint8_t placeholder;
  };
  static constexpr std::uint8_t no_placeholder = 0xff;

  explicit EntryRecord(int line = 0) : line_(line) {}

  // Whether add_child keeps a child named `name`: the first child is always
  // kept.
  static bool keeps(std::string_view name, bool first);
  // The bytes add_child keeps of a child named `name` holding `text`.
  static std::size_t kept_bytes(std::string_view name, std::string_view text, bool first);
  // Makes room for `children` children holding `bytes` (kept_bytes) of
  // names and texts.
  void reserve(std::size_t children, std::size_t bytes);
  // Adds the entry's next child node; `first` for the entry's first one.
  // Only the first and those that fill a placeholder are kept. Throws
  // std::length_error when the entry's texts would pass 4 GiB.
  void add_child(std::string_view name, std::string_view text, int line, bool first);

  int line() const { return line_; }
  // Moves the entry's line and its children's by `lines`: the entry read
  // out of a document of its own, placed where it stands in its list.
  void shift_lines(int lines) {
    line_ += lines;
    for (Child& child : children_) child.line += lines;
  }
  // False for an entry without child nodes: it has no title.
  bool has_children() const { return has_first_; }
  // The text of the first child: the title on the index page.
  std::string_view title() const { return has_first_ ? text_of(children_.front()) : std::string_view(); }
  // The kept children; the first child node, if any, comes first.
  std::span<const Child> children() const { return children_; }
  // Whether `child` is the entry's first child node.
  bool is_first(const Child& child) const { return has_first_ && &child == &children_.front(); }
  std::string_view name_of(const Child& child) const;
  std::string_view text_of(const Child& child) const { return {texts_.data() + child.offset, child.text_size}; }

 private:
  int line_;
  bool has_first_ = false;
  std::string texts_;
  std::vector<Child> children_;
};

// The record of an entry of the layer's tree.
EntryRecord record_of(const dom::NodePtr& entry);

}  // namespace generator
