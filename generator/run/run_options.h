#pragma once
// What one run of the generator is asked to do, and how it tells its caller
// how it goes. Module1::run takes one; generate_manual, called on its own,
// goes by the defaults.

#include <cstddef>
#include <functional>

#include "generator/pages/html5_page.h"

namespace generator {

struct RunOptions {
  // When set, a run made from the same inputs as the last one, by the same
  // program, into an output directory whose files all stand as that run
  // left them, writes nothing and loads no entry list: list_doc is left
  // without a document and the report is the one recorded. folianth-gen
  // sets it; the window does not, since its test bench works on list_doc.
  bool skip_unchanged_manual = false;
  // When cleared, the run reads the entry list straight into what its pages
  // need, without list_doc's tree, which is left without a document: a
  // fraction of the time and memory for a long list. A list the streamed
  // reader does not stand for exactly is loaded as a tree all the same
  // (run_paths.h). Otherwise the tree is made from the same file only when
  // something asks for it (Module1::entry_list_tree: the test bench).
  // folianth-gen and the window clear it.
  bool keep_entry_list = true;
  // How the pages are written: as the generator always has, or for today's
  // web (folianth-gen --html5).
  PageFormat page_format = PageFormat::system_code_page;
  // At most this many threads write the pages;
  // 0 for as many as the processors the process may run on.
  unsigned threads = 0;
  // When set, a run that wrote the manual (or found it standing) removes
  // the pages an earlier, larger run left (ManualReport::stale_pages) before
  // it lets the output directory's lock go, and gives no warning of them.
  bool prune_stale_pages = false;

  // When set, called while the run writes the entry pages, on the thread
  // that called run: with the number of pages written so far and the
  // number of entries. The pages are written on several threads, so counts
  // may be skipped; the last call has written == total.
  std::function<void(std::size_t written, std::size_t total)> on_pages_written;
  // When set, called once, on the run's thread, when another process is
  // writing into the output directory; the run then waits for it to finish.
  std::function<void()> on_waiting_for_output_directory;
  // When set, called once, on the run's thread, after such a wait, when the
  // output directory is this run's and the run goes on.
  std::function<void()> on_done_waiting_for_output_directory;
};

}  // namespace generator
