#pragma once
// The page pass: the entry pages of one run, each made from the content
// skeleton (its markup cut once, or a fresh copy of its tree) and filled
// from its entry's record, with the see-also references looked up among the
// titles of the entry list. A pass owns what its pages share: the title
// index, the skeleton's template, and the references that matched no title.

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "dom/node.h"
#include "generator/entries/entry_record.h"
#include "generator/pages/html5_page.h"
#include "generator/pages/page_template.h"
#include "generator/run/run_paths.h"
#include "generator/entries/title_index.h"
#include "generator/run/byte_digest.h"
#include "platform/message_service.h"
#include "platform/text_file.h"
#include "skeleton/xml_skelton.h"

namespace generator {

// A see-also reference whose text is no entry's title.
struct UnmatchedReference {
  int line = 0;          // line of the "seealso" element in the entry list
  std::string text;      // the reference's text
  std::string page;      // the page it stands on ("a003.html")
};

// A C1 control character (U+0080 to U+009F) in a text that an entry's page
// or the index shows: browsers show it as another character.
struct ControlCharacter {
  int line = 0;            // of the entry
  std::string child;       // the name of the entry's child that holds it
  char32_t code_point = 0;
};

// The pages of an output directory as a listing of it found: those an
// earlier, larger run left (as stale_pages_in gives them), and for each
// position of the run's file names whether an entry of that name is there.
struct ListedPages {
  std::vector<std::string> stale;
  std::vector<char> present;
};

class PagePass {
 public:
  // A pass over pages built on `content_skeleton`, loaded already, which
  // must outlive the pass, linking to the entries `titles` indexes.
  // The pages are written in `format`; an html5 page is built on a copy of
  // the skeleton's tree, then made an html5 page (html5_page.h).
  PagePass(platform::MessageService& messages, const skeleton::xml_skelton& content_skeleton, TitleIndex titles,
           PageFormat format = PageFormat::system_code_page);

  // How the pass makes its pages.
  PagePath path() const;

  // Builds the page of `entry` and writes it to `path`. Throws
  // platform::FileError when the page cannot be written.
  void make_entry_page(const dom::NodePtr& entry, const std::string& path);

  // Writes the page of every entry of `entries` to `out_dir` + the file
  // name of the same position in `filenames`, several at once; fails as a loop over them in
  // order would, at the first page that fails, with every page before it
  // written. `pages_written(written, total)`, when set, is called on the
  // calling thread as the pages get written. The output directory is
  // listed first, and the pages an earlier, larger run left there noted.
  // At most `threads` threads write (0: the processors the process may use).
  // A stop requested through `stop` begins no more pages and throws
  // RunStopped once the ones begun are written.
  //
  // With `to_write`, only the pages marked in it ("1" at the entry's
  // position) are written, and `pages_written` counts those. Of the others
  // only the ones that could find something to report (may_find_something)
  // are built, in memory, so that the pass finds what a pass writing them
  // all would.
  //
  // `listed`, when given, is what a listing of `out_dir` the caller made
  // under the same lock found: the directory is not listed again.
  //
  // Without `to_write`, `sources`, when given, receives what each page is
  // made from (page_source), position by position, taken on the thread
  // that builds the page.
  void write_pages(std::span<const EntryRecord> entries, const std::vector<std::string>& filenames,
                   const std::string& out_dir,
                   const std::function<void(std::size_t written, std::size_t total)>& pages_written,
                   unsigned threads = 0, std::stop_token stop = {}, const std::vector<char>* to_write = nullptr,
                   std::vector<Digest>* sources = nullptr, ListedPages* listed = nullptr);

  // False when building the page of `entry` cannot find anything the pass
  // reports (unmatched, control_characters, first_page_left_repeated): no
  // reference of it matches no title, none of its texts holds a C1 control
  // character, and the skeleton repeats no placeholder's name.
  bool may_find_something(const EntryRecord& entry) const;

  // Sets `filename` to the file name of the first entry titled exactly
  // `title` and returns true; leaves it as it was and returns false when no
  // entry bears that title.
  bool lookup_filename(std::string_view title, std::string& filename) const;

  // The references of the pages made so far that matched no title, in page
  // order and in document order within a page.
  const std::vector<UnmatchedReference>& unmatched() const { return unmatched_; }
  // The first C1 control character of each entry whose page was made and
  // shows one, in page order.
  const std::vector<ControlCharacter>& control_characters() const { return control_characters_; }
  // The entries of the list whose title an earlier one bears, in entry
  // order.
  const std::vector<RepeatedTitle>& repeated_titles() const { return titles_.repeated_titles(); }
  // The first page, in page order, whose placeholder `placeholder` (an
  // index into content_placeholders) stayed unfilled because two or more
  // elements bore its name when the page came to fill it; none when no
  // page was left so.
  const std::optional<std::string>& first_page_left_repeated(std::size_t placeholder) const {
    return first_page_left_repeated_[placeholder];
  }
  // The pages an earlier, larger run left in the directory write_pages
  // wrote to, in the order of their numbers.
  const std::vector<std::string>& stale_pages() const { return stale_pages_; }

 private:
  struct Findings {
    std::vector<UnmatchedReference> unmatched;
    std::optional<ControlCharacter> control_character;
    // Bit p: the placeholder content_placeholders[p] found two or more
    // elements of its name when the page came to fill it.
    unsigned repeated_unfilled = 0;
  };
  // Builds one page and writes it: from the template when the skeleton
  // has one, else on a copy of the skeleton's tree. Reads nothing but the
  // pass's own index, skeleton and template and the entry, so that pages
  // can be built on several threads at once.
  // With `write` false the page is built and not written.
  void build_page(const EntryRecord& entry, const std::string& path, platform::PriorFile target,
                  Findings& findings, bool write = true) const;
  // Fills `page` from `entry`, through fill(placeholder, text) and
  // add_links(links).
  template <class Page>
  void fill_page(Page& page, const EntryRecord& entry, const std::string& path, Findings& findings) const;
  // Adds what one page found to the pass's findings, as found on `page`.
  void take_findings(Findings& findings, const std::string& page);

  platform::MessageService* messages_;
  const skeleton::xml_skelton* skeleton_;
  std::optional<PageTemplate> template_;
  TitleIndex titles_;
  PageFormat format_;
  // Whether the skeleton holds two or more elements of some placeholder's
  // name. A fill brings no element of such a name into a page, so a page
  // finds a repeated placeholder only then.
  bool repeats_a_placeholder_ = false;
  std::vector<UnmatchedReference> unmatched_;
  std::vector<ControlCharacter> control_characters_;
  std::vector<std::string> stale_pages_;
  std::array<std::optional<std::string>, placeholder_count> first_page_left_repeated_;
};

// The number of threads a page pass of `pages` pages uses, `new_pages` of
// them not in the output directory yet, with at most `budget` threads (0:
// the processors the process may use).
unsigned page_threads(std::size_t new_pages, std::size_t pages, unsigned budget);

}  // namespace generator
