#pragma once
// The generator module: one run of the manual generator, from the entry list
// to the index page and one page per entry. The program makes one Module1
// and hands it to both windows, so the test bench's "Process" works with
// what the last run left in in_dir, out_dir and list_doc.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dom/document.h"
#include "generator/page_pass.h"
#include "platform/debug_trace.h"
#include "platform/message_service.h"

namespace generator {

// What a call of generate_manual did.
struct ManualReport {
  bool written = false;  // "index.html" and every entry page were written
  std::size_t entries = 0;
  std::vector<UnmatchedReference> unmatched;
};

class Module1 {
 public:
  Module1(platform::MessageService& messages, platform::DebugTrace& trace);

  // Directory paths ending in one separator; empty until the first run.
  std::string in_dir;
  std::string out_dir;
  // The entry list of the last run; no document until the first run.
  dom::DocumentPtr list_doc;
  // When set, called while generate_manual writes the entry pages, on the
  // thread that called it: with the number of pages written so far and the
  // number of entries. The pages are written on several threads, so counts
  // may be skipped; the last call has written == total.
  std::function<void(std::size_t written, std::size_t total)> on_pages_written;
  // When set, called once by run, on its thread, when another process is
  // writing into the output directory; run then waits for it to finish.
  std::function<void()> on_waiting_for_output_directory;

  // One run as the generator window's Run performs it: stores both
  // directories, loads in_dir + "doc1.xml" into a new list_doc and calls
  // generate_manual on its root element. Errors nobody handles (the entry
  // list cannot be opened: EntryListError, "can't open " + path; a file
  // cannot be written; a malformed entry) are thrown with a text for the
  // user.
  ManualReport run(std::string_view input_dir, std::string_view output_dir);

  // Numbers the entries of `root`, writes out_dir + "index.html", then one
  // page per entry through a page pass of its own. An index skeleton that
  // cannot be loaded or holds no single BLOCKQUOTE is reported in a message
  // box, and the call returns with nothing written; a content skeleton that
  // cannot be loaded is reported the same way and then thrown for the first
  // page, after "index.html".
  ManualReport generate_manual(const dom::NodePtr& root);

  // Loads in_dir + "index-skel.xml" and finds its single BLOCKQUOTE; false
  // after a message box saying which of the two failed.
  bool load_index_skeleton(dom::DocumentPtr& doc, dom::NodePtr& blockquote);

  // Gives `node` the attribute `name` = `value`, replacing one of that name.
  void set_attribute(const dom::NodePtr& node, std::string_view name, std::string_view value);
  // A new element "a" with "href" = `target` and the text `text`, detached.
  dom::NodePtr make_anchor(const dom::DocumentPtr& doc, std::string_view target, std::string_view text);
  // A new empty element "br", detached.
  dom::NodePtr make_br(const dom::DocumentPtr& doc);

  // Builds the page of `entry` from in_dir + "cont-skel2.xml" and writes it
  // to `path`, as one page of a pass of its own over list_doc's titles.
  void make_entry_page(const dom::NodePtr& entry, const std::string& path);
  // Sets `filename` to the "filename" attribute of the first entry of
  // list_doc whose title is `title` (exact comparison) and returns true;
  // leaves it unchanged and returns false when no entry has that title.
  bool lookup_filename(std::string_view title, std::string& filename) const;

 private:
  // The name the messages give the entry list under `root`.
  std::string entry_list_name(const dom::NodePtr& root) const;
  // A page pass over the titles of list_doc as its entries bear them now.
  PagePass page_pass() const;

  platform::MessageService* messages_;
  platform::DebugTrace* trace_;
};

}  // namespace generator
