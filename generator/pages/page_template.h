#pragma once
// A content skeleton made ready for many pages: its markup written once, in
// the system code page, cut at the placeholders. A page is then the fixed
// pieces with what its entry puts in each placeholder's place, the same
// bytes as a page built on a copy of the skeleton's tree and saved.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dom/document.h"
#include "generator/pages/skeleton_placeholders.h"

namespace generator {

inline constexpr std::size_t placeholder_count = std::size(content_placeholders);

class PageTemplate {
 public:
  // The template of `skeleton`, or none when filling a placeholder could
  // change markup outside its own place or change which placeholders a
  // later fill finds (an element of a placeholder's name inside another
  // such element, a placeholder that is the root element or stands in an
  // element written "<x/>"): those pages are built on copies of the tree.
  // Without such nesting no fill takes away an element of a placeholder's
  // name, so each name is found at every turn as often as the skeleton
  // holds it.
  static std::optional<PageTemplate> of(const dom::Document& skeleton);

  // Whether the skeleton holds exactly one placeholder named as
  // content_placeholders[placeholder]: only such a one is filled.
  bool fillable(std::size_t placeholder) const { return unfilled_markup_[placeholder].has_value(); }
  // Whether two or more elements bear that name, so that none is filled.
  bool repeated(std::size_t placeholder) const { return repeated_[placeholder]; }

  // One page: each fillable placeholder is filled once at most, and the
  // bytes of the page file (one line and CR LF) come out at the end.
  class Page {
   public:
    explicit Page(const PageTemplate& pattern) : pattern_(&pattern) {}
    // Fills a text or "pre" placeholder with `text`; false when it is not
    // fillable or filled already.
    bool fill(std::size_t placeholder, std::string_view text);
    // Puts the links of `links` (pairs: text, target; an empty target gives
    // an anchor without "href"), " | " between two, in the place of the
    // links placeholder; false when it is not fillable.
    bool add_links(const std::vector<std::string>& links);
    // Whether a fill of `placeholder` that failed found two or more
    // elements of its name.
    bool repeated(std::size_t placeholder) const { return pattern_->repeated(placeholder); }
    std::string bytes() const;

   private:
    const PageTemplate* pattern_;
    std::array<std::optional<std::string>, placeholder_count> markup_;
  };

 private:
  PageTemplate() = default;

  // The fixed pieces in the system code page; hole i stands between piece i
  // and piece i + 1.
  std::vector<std::string> pieces_;
  std::vector<std::size_t> holes_;  // the placeholder of each hole
  // The placeholder element's own markup in the system code page, for a
  // page that does not fill it; none when the placeholder is not fillable.
  std::array<std::optional<std::string>, placeholder_count> unfilled_markup_;
  std::array<bool, placeholder_count> repeated_{};
};

}  // namespace generator
