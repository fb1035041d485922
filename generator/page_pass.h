#pragma once
// The page pass: the entry pages of one run, each built from a fresh copy of
// the content skeleton and filled from its entry, with the see-also
// references looked up among the titles of the entry list. A pass owns what
// its pages share: the title index, the content skeleton as parsed once, and
// the references that matched no title.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dom/node.h"
#include "generator/title_index.h"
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

class PagePass {
 public:
  // A pass over pages built from the content skeleton at
  // `content_skeleton_path`, linking to the entries under `list_root` (no
  // node: no reference finds an entry). The titles are indexed here, so the
  // entries must bear their file names by now; the entry list is only read
  // while the pass lives.
  PagePass(platform::MessageService& messages, std::string content_skeleton_path, const dom::NodePtr& list_root);

  // Builds the page of `entry` and writes it to `path`. Throws when the
  // content skeleton cannot be loaded (after its message box) or the page
  // cannot be written.
  void make_entry_page(const dom::NodePtr& entry, const std::string& path);

  // Writes the page of every entry of `entries` to `out_dir` + its
  // "filename" attribute, several at once; fails as a loop over them in
  // order would, at the first page that fails, with every page before it
  // written. `pages_written(written, total)`, when set, is called on the
  // calling thread as the pages get written.
  void write_pages(const std::vector<dom::NodePtr>& entries, const std::string& out_dir,
                   const std::function<void(std::size_t written, std::size_t total)>& pages_written);

  // Sets `filename` to the file name of the first entry titled exactly
  // `title` and returns true; leaves it as it was and returns false when no
  // entry bears that title.
  bool lookup_filename(std::string_view title, std::string& filename) const;

  // The references of the pages made so far that matched no title, in page
  // order and in document order within a page.
  const std::vector<UnmatchedReference>& unmatched() const { return unmatched_; }

 private:
  // The content skeleton, loaded on first use; throws for the page `path`
  // when it cannot be loaded.
  const skeleton::xml_skelton& content_skeleton(const std::string& path);
  // Builds one page on a copy of `loaded` and writes it. Reads nothing but
  // the pass's own index and skeleton and the entry, so that pages can be
  // built on several threads at once.
  void build_page(const skeleton::xml_skelton& loaded, const dom::NodePtr& entry, const std::string& path,
                  platform::PriorFile target, std::vector<UnmatchedReference>& unmatched) const;

  platform::MessageService* messages_;
  std::string content_skeleton_path_;
  TitleIndex titles_;
  std::optional<skeleton::xml_skelton> skeleton_;
  std::vector<UnmatchedReference> unmatched_;
};

}  // namespace generator
