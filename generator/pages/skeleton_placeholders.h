#pragma once
// The placeholders of both skeletons, as the page building reads them. The
// same rules are documented for users in the manual page of folianth-gen
// (packaging/folianth-gen.1, under "Input files"); a change here is a change
// there.

#include <string_view>

namespace generator {

// What takes the place of a content skeleton placeholder.
enum class Filling {
  text,         // a text node holding the entry child's text, no element around it
  pre_element,  // a new element "pre" whose text is the entry child's text
  links,        // the see-also links, " | " between two
};

// What becomes of the placeholder when the entry has no such child.
enum class WithoutChild {
  kept,     // it stays in the page as the skeleton has it
  removed,  // it goes, with nothing in its place
};

struct ContentPlaceholder {
  std::string_view name;         // the placeholder element in the content skeleton
  std::string_view entry_child;  // the entry's child that fills it
  Filling filling;
  WithoutChild without_child;
};

// Only the first child of each name fills its placeholder: once replaced, the
// placeholder is no longer there to find. Every "seealso" child adds a link.
inline constexpr ContentPlaceholder content_placeholders[] = {
    {"mokuji", "title", Filling::text, WithoutChild::kept},
    {"rarguments", "arguments", Filling::pre_element, WithoutChild::kept},
    {"rdescription", "description", Filling::pre_element, WithoutChild::kept},
    {"rfile", "file", Filling::pre_element, WithoutChild::kept},
    {"link", "seealso", Filling::links, WithoutChild::removed},
};

// The element of the index skeleton that receives one anchor and one "br"
// per entry, after what it already holds. The skeleton must hold exactly one.
inline constexpr std::string_view index_links_element = "BLOCKQUOTE";

}  // namespace generator
