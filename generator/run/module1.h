#pragma once
// The generator module: one run of the manual generator, from the entry list
// to the index page and one page per entry. The program makes one Module1
// and hands it to both windows, so the test bench's "Process" works with
// what the last run left in in_dir, out_dir and list_doc.

#include <cstddef>
#include <functional>
#include <future>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "dom/document.h"
#include "generator/entries/entry_record.h"
#include "generator/pages/html5_page.h"
#include "generator/messages.h"
#include "generator/pages/page_pass.h"
#include "generator/run/changed_entries.h"
#include "generator/run/checked_input.h"
#include "generator/run/output_names.h"
#include "generator/run/rebuild_plan.h"
#include "generator/run/run_options.h"
#include "generator/run/run_paths.h"
#include "generator/run/run_record.h"
#include "platform/debug_trace.h"
#include "platform/diagnostic.h"
#include "platform/file_system_times.h"
#include "platform/message_service.h"
#include "platform/output_directory_lock.h"

namespace generator {

// What a call of generate_manual did.
struct ManualReport {
  bool written = false;  // "index.html" and every entry page were written
  std::size_t entries = 0;
  // What the run found that an author wants to know and that did not stop
  // it: the skeletons' first, then the entries' in entry order, then the
  // pages an earlier run left (stale_pages), which come last.
  std::vector<platform::Diagnostic> warnings;
  // The pages an earlier, larger run left in the output directory, numbered
  // beyond this run's entries, in the order of their numbers.
  std::vector<std::string> stale_pages;
  // With RunOptions::prune_stale_pages: how many of stale_pages were removed,
  // and what could not be (one error per page, cannot_remove_page).
  std::size_t pruned = 0;
  std::vector<platform::Diagnostic> prune_failures;
};

class Module1 {
 public:
  // The messages are worded for the front end that shows them (`wording`).
  Module1(platform::MessageService& messages, platform::DebugTrace& trace, Wording wording = Wording::window);

  // Directory paths ending in one separator; empty until the first run.
  std::string in_dir;
  std::string out_dir;
  // The entry list of the last run; no document until the first run.
  dom::DocumentPtr list_doc;
  // Whether the last run wrote the manual; false until the first run and
  // after one that stopped on its input or on a file.
  bool last_run_wrote_manual = false;
  // Test seams: when set, called as RunOptions::on_pages_written and
  // on_waiting_for_output_directory are, after them, by a run and by
  // generate_manual alike: the windows' tests look into a run here.
  std::function<void(std::size_t written, std::size_t total)> on_pages_written_probe;
  std::function<void()> on_waiting_probe;
  // Tells whether the file system of the output directory shows every
  // change of a page in its time stamps (platform::keeps_change_time);
  // where it does not, no record of the run is kept.
  std::function<bool(const std::string& out_dir)> output_keeps_change_time = platform::keeps_change_time;
  // When set, called by run once the inputs are open and their digest is
  // taken, before any of them is parsed: a way into the time between the
  // two for a test.
  std::function<void()> on_inputs_digested;

  // One run as the generator window's Run performs it: stores both
  // directories, loads in_dir + "doc1.xml" into a new list_doc (or reads it
  // without one, see RunOptions::keep_entry_list) and makes the manual of
  // its entries, as `options` ask, which hold for the length of the run.
  // Every input is loaded and checked before the first file is written, so
  // a run that fails on its input leaves the output directory as it was. What stops the run is thrown as RunError:
  // an empty directory name, an entry list that cannot be loaded ("can't
  // open " + path) or is no list of entries, a skeleton that cannot be
  // loaded or is refused, a file that cannot be written.
  //
  // A stop requested through `stop` ends the wait for the output directory
  // at once, and otherwise the run before its next file: the pages begun
  // are finished, each page is the old one or the new one, and RunStopped
  // is thrown. A stopped run is not recorded (run_record.h).
  ManualReport run(std::string_view input_dir, std::string_view output_dir, const RunOptions& options = {},
                   std::stop_token stop = {});

  // Numbers the entries of `root`, writes out_dir + "index.html", then one
  // page per entry. The entries and both skeletons are checked first: a
  // root that holds something other than entries is thrown as RunError; a
  // skeleton that cannot be loaded or is refused is reported in a message
  // box, and the call returns with nothing written.
  ManualReport generate_manual(const dom::NodePtr& root);

  // Loads in_dir + "index-skel.xml" and finds its single BLOCKQUOTE; false
  // after a message box saying which of the two failed.
  bool load_index_skeleton(dom::DocumentPtr& doc, dom::NodePtr& blockquote);

  // The entry list of the last run as a tree: list_doc, which a run that
  // read the list without its tree leaves to be made here, on the first call
  // after it, from in_dir + "doc1.xml", its entries bearing the file names
  // the run gave them. Throws RunError when that file has changed since the
  // run or can no longer be read. Null when there is no tree to be had.
  const dom::DocumentPtr& entry_list_tree();

  // Gives `node` the attribute `name` = `value`, replacing one of that name.
  void set_attribute(const dom::NodePtr& node, std::string_view name, std::string_view value);
  // A new element "a" with "href" = `target` and the text `text`, detached.
  dom::NodePtr make_anchor(const dom::DocumentPtr& doc, std::string_view target, std::string_view text);
  // A new empty element "br", detached.
  dom::NodePtr make_br(const dom::DocumentPtr& doc);

  // Builds the page of `entry` from in_dir + "cont-skel2.xml" and writes it
  // to `path`, as one page of a pass of its own over list_doc's titles. A
  // content skeleton that cannot be loaded or is refused is thrown as
  // RunError, before the page is touched.
  void make_entry_page(const dom::NodePtr& entry, const std::string& path);
  // Sets `filename` to the "filename" attribute of the first entry of
  // list_doc whose title is `title` (exact comparison) and returns true;
  // leaves it unchanged and returns false when no entry has that title.
  bool lookup_filename(std::string_view title, std::string& filename);

 private:
  // The file the entries under `root` come from, as the messages name it:
  // in_dir + "doc1.xml" for list_doc's, none for another document's.
  std::string entry_list_path(const dom::NodePtr& root) const;

  // The lock of out_dir, or none when there is no such directory; RunError
  // naming it when it is there but cannot be locked.
  // The output directory's lock, waited for unless `stop` asks; `waited`
  // (when given) tells whether another run held it first.
  std::optional<platform::OutputDirectoryLock> lock_output_directory(std::stop_token stop, bool* waited) const;
  // What run does under the lock, but the removal of stale pages (prune).
  ManualReport make_manual(std::stop_token stop);
  void prune(ManualReport& report) const;

  // The checks before anything is written. Each throws RunError for what
  // stops the run and adds what does not to `input`'s warnings.
  void load_entry_list(const platform::InputFile& list);
  // RunError naming the input that changed since the run opened it: what
  // the run read of it may be of two versions.
  void refuse_changed_inputs(const RunFiles& files) const;
  void check_input(const dom::NodePtr& root, CheckedInput& input);
  void check_index_skeleton(CheckedInput& input);
  // Runs `check`; a RunError from it is shown in a message box, as the
  // procedures called on their own report a skeleton that does not load,
  // and gives false.
  bool passes_or_shown(const std::function<void()>& check) const;
  void check_content_skeleton(CheckedInput& input);

  // Writes the manual of the entries under `root` from the checked input,
  // numbering them first. With a `plan`, only the files it says are
  // written; the report is the same. `made_from`, when given, receives
  // what each file is made from, "index.html" first, then the pages.
  ManualReport write_from_tree(const dom::NodePtr& root, CheckedInput& input, const RebuildPlan* plan = nullptr,
                               std::vector<Digest>* made_from = nullptr);
  // Writes the manual of the entries of a list read without a tree.
  // `known` tells what is known of the entries not read in full (their
  // record holds their title alone), and receives what the record keeps of
  // the others.
  ManualReport write_from_records(std::span<const EntryRecord> entries, CheckedInput& input, const RebuildPlan* plan,
                                  std::vector<Digest>* made_from, KnownEntries& known, ListPath list_read);
  // What both go on to: the index page and the entry pages of the numbered
  // entries, the report of what was found on the way.
  ManualReport write_numbered(std::span<const EntryRecord> entries, const std::vector<std::string>& filenames,
                              std::future<TitleIndex> titles, CheckedInput& input, const std::string& list_path,
                              ListPath list_read, const RebuildPlan* plan, std::vector<Digest>* made_from,
                              KnownEntries* known = nullptr);
  // Writes out_dir + "index.html": a link per entry to its page.
  void write_index(CheckedInput& input, std::span<const EntryRecord> entries, const std::vector<std::string>& filenames);

  // The record of the last run in out_dir (run_record.h): what a run from
  // `inputs` is made from, the record a run from them can go by, the report
  // it recorded, and the record of a run that wrote the manual, each of its
  // files made from the digest of the same position in `made_from`.
  // `list_spans`, when given, receives the entry list's pieces.
  std::optional<RunInputs> current_inputs(const RunFiles& files, std::optional<ListSpans>* list_spans = nullptr) const;
  // The record a run from `files` can go by, bounded by their sizes, with
  // which of its files stand as recorded (standing_files).
  struct LastRun {
    RunRecord record;
    std::vector<char> standing;
  };
  std::optional<LastRun> last_run_standing(const RunFiles& files) const;
  // The pages an earlier run left are found in `names`.
  std::optional<ManualReport> recorded_report(const RunRecord& record, const OutputNames& names) const;
  // With the `plan` the run went by, the files it did not write keep the
  // stamps they were found standing with.
  // `list` is what it keeps of the entry list's entries, if anything.
  void record_run(const RunInputs& inputs, const ManualReport& report, const std::vector<Digest>& made_from,
                  const RebuildPlan* plan, std::optional<RecordedList> list) const;
  // Gives the warnings' paths relative to in_dir or out_dir as the record
  // holds them; false when one names a directory otherwise.
  bool publishable(std::vector<platform::Diagnostic>& warnings) const;

  platform::MessageService* messages_;
  platform::DebugTrace* trace_;
  Wording wording_;
  // The options of the run in progress; the defaults outside a run.
  RunOptions options_;
  // The size and digest of the entry list that the last run read without
  // its tree, until entry_list_tree makes it.
  std::optional<InputDigest> tree_to_make_;
};

}  // namespace generator
