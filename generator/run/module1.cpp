// Module1: one run of the generator, from checking its inputs to the index
// page and the entry pages; the record of the run is module1_record.cpp.

#include "generator/run/module1.h"

#include <algorithm>
#include <future>
#include <string>
#include <vector>

#include "dom/set_attribute.h"
#include "generator/entries/entry_check.h"
#include "generator/entries/page_names.h"
#include "generator/entries/entry_list_records.h"
#include "generator/pages/index_page.h"
#include "generator/pages/page_sources.h"
#include "generator/run/run_error.h"
#include "generator/run/output_names.h"
#include "generator/run/run_paths.h"
#include "generator/pages/skeleton_language.h"
#include "generator/pages/skeleton_placeholders.h"
#include "generator/pages/skeleton_scan.h"
#include "generator/entries/title_index.h"
#include "platform/code_page_names.h"
#include "platform/directory_path.h"
#include "platform/input_file.h"
#include "platform/output_directory_lock.h"
#include "platform/output_file.h"
#include "platform/processors.h"
#include "platform/text_file.h"
#include "platform/work_threads.h"

namespace generator {
namespace {

constexpr const char* entry_list_file = "doc1.xml";
constexpr const char* index_skeleton_file = "index-skel.xml";
constexpr const char* content_skeleton_file = "cont-skel2.xml";

// The warning about how a skeleton declares its code page: the pages are
// written in code page 932, whatever the skeleton says. A browser goes by
// the first declaration, and knows the code page only by its labels.
void check_charset(Wording wording, const std::string& path, const SkeletonScan& scan,
                   std::vector<platform::Diagnostic>& warnings) {
  if (scan.charsets.empty()) {
    warnings.push_back(charset_missing(wording, path, scan.has_head, scan.has_head ? scan.head_line : scan.root_line));
  } else if (const SkeletonScan::Charset& first = scan.charsets.front(); !platform::is_code_page_932_label(first.name)) {
    warnings.push_back(charset_not_code_page_932(wording, path, first.line, first.name));
  }
}

// The warning about a skeleton whose html element declares no language.
void check_language(Wording wording, const std::string& path, const dom::NodePtr& root,
                    std::vector<platform::Diagnostic>& warnings) {
  if (const std::optional<int> line = html_without_language(root))
    warnings.push_back(language_missing(wording, path, *line));
}

void refuse_placeholder_in_raw_text(Wording wording, const std::string& path, const SkeletonScan& scan) {
  if (scan.in_raw_text)
    throw RunError(placeholder_in_raw_text(wording, path, scan.in_raw_text->line, scan.in_raw_text->placeholder,
                                           scan.in_raw_text->raw_text_element));
}

// For the record: whether building each entry's page can find something
// to report, as far as `known` does not say it already.
void note_needs_record(const PagePass& pass, std::span<const EntryRecord> entries, KnownEntries& known,
                       unsigned threads) {
  known.needs_record.resize(entries.size());
  constexpr std::size_t entries_per_share = 4096;
  const std::size_t shares = std::max<std::size_t>(1, entries.size() / entries_per_share);
  platform::share_out(shares, page_threads(0, entries.size(), threads), [&](std::size_t share) {
    const std::size_t end = entries.size() * (share + 1) / shares;
    for (std::size_t i = entries.size() * share / shares; i < end; ++i) {
      if (i >= known.sources.size() || !known.sources[i]) known.needs_record[i] = pass.may_find_something(entries[i]);
    }
  });
}

// Warnings about one file by line, those of one line in the order they were
// found: the entries' and the page pass's come out in entry order.
std::vector<platform::Diagnostic> in_line_order(std::vector<platform::Diagnostic> warnings) {
  std::stable_sort(warnings.begin(), warnings.end(),
                   [](const platform::Diagnostic& a, const platform::Diagnostic& b) { return a.line < b.line; });
  return warnings;
}

}  // namespace

Module1::Module1(platform::MessageService& messages, platform::DebugTrace& trace, Wording wording)
    : messages_(&messages), trace_(&trace), wording_(wording) {}

ManualReport Module1::run(std::string_view input_dir, std::string_view output_dir, const RunOptions& options,
                          std::stop_token stop) {
  last_run_wrote_manual = false;
  options_ = options;
  struct DefaultsAfterwards {
    RunOptions& options;
    ~DefaultsAfterwards() { options = RunOptions{}; }
  } defaults_afterwards{options_};
  // Nothing is read or written: "" would stand for the current directory.
  if (input_dir.empty()) throw RunError(empty_directory(wording_, true));
  if (output_dir.empty()) throw RunError(empty_directory(wording_, false));
  in_dir = platform::directory_path(input_dir);
  out_dir = platform::directory_path(output_dir);
  tree_to_make_.reset();
  // Held until the run has written and removed everything, so that a
  // second run into the same directory waits instead of mixing its pages
  // with these.
  bool waited = false;
  const std::optional<platform::OutputDirectoryLock> lock = lock_output_directory(stop, &waited);
  if (stop.stop_requested()) throw RunStopped();
  if (waited && options_.on_done_waiting_for_output_directory) options_.on_done_waiting_for_output_directory();
  ManualReport report = make_manual(stop);
  if (options_.prune_stale_pages && report.written) prune(report);
  return report;
}

std::optional<platform::OutputDirectoryLock> Module1::lock_output_directory(std::stop_token stop,
                                                                             bool* waited) const {
  try {
    return std::optional<platform::OutputDirectoryLock>(
        std::in_place, out_dir,
        [&] {
          if (waited) *waited = true;
          if (options_.on_waiting_for_output_directory) options_.on_waiting_for_output_directory();
          if (on_waiting_probe) on_waiting_probe();
        },
        stop);
  } catch (const platform::FileError& failure) {
    throw RunError(file_failure(wording_, failure));
  }
}

void Module1::prune(ManualReport& report) const {
  // Removed, the pages are no longer left for a warning, the last one.
  if (!report.stale_pages.empty()) report.warnings.pop_back();
  for (const std::string& name : report.stale_pages) {
    try {
      if (platform::remove_output_file(out_dir + name)) ++report.pruned;
    } catch (const platform::FileError& failure) {
      report.prune_failures.push_back(cannot_remove_page(failure.path(), failure.reason()));
    }
  }
}

ManualReport Module1::make_manual(std::stop_token stop) {
  // Every input is opened once, and everything the run reads of it, its
  // digest included, is read from that open file.
  CheckedInput input;
  input.stop = stop;
  input.files = RunFiles::open(in_dir);
  // While the inputs are digested, the output directory is listed and the
  // record of the last run read, and its files looked at.
  const std::launch beside = platform::usable_processors() > 1 ? std::launch::async : std::launch::deferred;
  std::shared_future<OutputNames> output_names = std::async(beside, [this] { return OutputNames(out_dir); }).share();
  std::future<std::optional<LastRun>> last_run;
  if (options_.skip_unchanged_manual) last_run = std::async(beside, [&] { return last_run_standing(input.files); });
  // The list's pieces, which its digest is taken from, are kept where the
  // list may be read without its tree.
  std::optional<ListSpans> list_spans;
  const std::optional<RunInputs> inputs =
      current_inputs(input.files, options_.keep_entry_list ? nullptr : &list_spans);
  if (on_inputs_digested) on_inputs_digested();
  // After the last run, built alike, only the files it did not leave as
  // this run would write them are written.
  std::optional<RebuildPlan> plan;
  // After an edit, only the entries that changed are read.
  std::optional<ChangedList> changed;
  if (options_.skip_unchanged_manual && inputs) {
    if (std::optional<LastRun> last = last_run.get()) {
      std::vector<char>& standing = last->standing;
      if (last->record.inputs == *inputs && std::all_of(standing.begin(), standing.end(), [](char file) { return file; })) {
        if (std::optional<ManualReport> recorded = recorded_report(last->record, output_names.get())) {
          refuse_changed_inputs(input.files);
          list_doc = nullptr;
          last_run_wrote_manual = true;
          return *recorded;
        }
      }
      if (built_alike(last->record.inputs, *inputs)) {
        if (list_spans) changed = read_changed_entries(input.files.list, *list_spans, last->record, standing);
        plan.emplace(std::move(last->record), std::move(standing));
      }
    }
  }
  std::vector<Digest> made_from;
  std::optional<RecordedList> list_record;

  // Every input is loaded and checked with every check the writing would
  // make, before the first file is written: a run refused on its input
  // leaves the output directory as it was.
  ManualReport report;
  KnownEntries known;
  std::optional<std::vector<EntryRecord>> entries;
  if (changed) {
    entries = std::move(changed->entries);
    known = std::move(changed->known);
  } else {
    entries = records_without_tree(options_.keep_entry_list, input.files.list);
  }
  if (entries) {
    list_doc = nullptr;
    if (inputs) tree_to_make_ = inputs->files.front();
    check_index_skeleton(input);
    // A list without entries makes no page, so needs no content skeleton.
    if (!entries->empty()) check_content_skeleton(input);
    refuse_changed_inputs(input.files);
    if (stop.stop_requested()) throw RunStopped();
    // What a killed run left is cleared away only by a run that goes on to
    // write: a run refused on its input leaves the directory as it was.
    remove_temporaries(out_dir, output_names.get());
    input.output_names = &output_names.get();
    report = write_from_records(*entries, input, plan ? &*plan : nullptr, &made_from, known,
                                changed ? ListPath::changed_records : ListPath::records);
    list_record = recorded_list(list_spans, *entries, known.needs_record);
    // Not needed by the record, which is made beside what the list took.
    entries.reset();
  } else {
    load_entry_list(input.files.list);
    const dom::NodePtr root = list_doc->documentElement();
    check_input(root, input);
    refuse_changed_inputs(input.files);
    if (stop.stop_requested()) throw RunStopped();
    remove_temporaries(out_dir, output_names.get());
    input.output_names = &output_names.get();
    report = write_from_tree(root, input, plan ? &*plan : nullptr, &made_from);
  }
  if (inputs) record_run(*inputs, report, made_from, plan ? &*plan : nullptr, std::move(list_record));
  last_run_wrote_manual = report.written;
  return report;
}

void Module1::load_entry_list(const platform::InputFile& list) {
  list_doc = dom::Document::create();
  list_doc->async = false;
  if (!list_doc->load(list)) throw RunError(entry_list_not_loaded(wording_, list.path(), list_doc->parseError()));
}

void Module1::refuse_changed_inputs(const RunFiles& files) const {
  try {
    files.check_unchanged();
  } catch (const platform::FileError& failure) {
    throw RunError(file_failure(wording_, failure));
  }
}

std::string Module1::entry_list_path(const dom::NodePtr& root) const {
  if (list_doc && root->ownerDocument() == list_doc) return in_dir + entry_list_file;
  return {};
}

void Module1::check_input(const dom::NodePtr& root, CheckedInput& input) {
  // In the order the run comes to them: the index skeleton, the entries as
  // they are numbered (a comment among them, or an entry without a title,
  // would stop the numbering half way), the content skeleton at the first
  // page.
  check_index_skeleton(input);
  check_entries(wording_, root, entry_list_path(root));
  if (root->hasChildNodes()) check_content_skeleton(input);
}

void Module1::check_index_skeleton(CheckedInput& input) {
  const std::string path = in_dir + index_skeleton_file;
  dom::DocumentPtr skeleton = dom::Document::create();
  skeleton->async = false;
  if (!skeleton->load(input.files.index_skeleton)) throw RunError(index_skeleton_not_loaded(wording_, path, skeleton->parseError()));
  trace_->write(skeleton->documentElement()->xml());

  const std::string_view links_element[] = {index_links_element};
  const SkeletonScan scan = scan_skeleton(*skeleton, links_element);
  const std::vector<int>& lines = scan.placeholder_lines.front();
  if (lines.size() != 1) throw RunError(links_element_count(wording_, path, index_links_element, lines, scan.root_line));
  refuse_placeholder_in_raw_text(wording_, path, scan);
  // An html5 page declares UTF-8 whatever the skeleton says.
  if (options_.page_format == PageFormat::system_code_page) check_charset(wording_, path, scan, input.skeleton_warnings);
  check_language(wording_, path, skeleton->documentElement(), input.skeleton_warnings);

  input.index_doc = skeleton;
  input.blockquote = skeleton->getElementsByTagName(index_links_element).item(0);
}

void Module1::check_content_skeleton(CheckedInput& input) {
  const std::string path = in_dir + content_skeleton_file;
  if (!input.content.load(input.files.content_skeleton))
    throw RunError(content_skeleton_not_loaded(wording_, path, input.content.getDoc()->parseError()));

  std::vector<std::string_view> names;
  for (const ContentPlaceholder& placeholder : content_placeholders) names.push_back(placeholder.name);
  const SkeletonScan scan = scan_skeleton(*input.content.getDoc(), names);
  refuse_placeholder_in_raw_text(wording_, path, scan);
  // Replaced by a text or the links, the root element would leave the page
  // without one.
  const dom::NodePtr root = input.content.getTop();
  for (const ContentPlaceholder& placeholder : content_placeholders) {
    if (placeholder.filling != Filling::pre_element && root->nodeName() == placeholder.name)
      throw RunError(placeholder_as_root(wording_, path, root->sourceLine(), placeholder.name));
  }
  // One left out on purpose is no fault; two of a name fill nothing unless
  // a page's earlier fills take all but one away.
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (scan.placeholder_lines[i].size() > 1)
      input.repeated_placeholders.push_back({i, scan.placeholder_lines[i]});
  }
  if (options_.page_format == PageFormat::system_code_page)
    check_charset(wording_, path, scan, input.content_skeleton_warnings);
  check_language(wording_, path, input.content.getDoc()->documentElement(), input.content_skeleton_warnings);
}

const dom::DocumentPtr& Module1::entry_list_tree() {
  if (!tree_to_make_) return list_doc;
  const InputDigest recorded = *tree_to_make_;
  const std::string path = in_dir + entry_list_file;
  // Opened once: the tree is made from the bytes whose digest matched.
  const platform::InputFile list = platform::InputFile::open(path);
  try {
    const std::string bytes = list.read_all();
    if (bytes.size() != recorded.size || entry_list_digest(bytes) != recorded.digest) throw RunError(entry_list_changed(wording_, path));
  } catch (const platform::FileError& failure) {
    throw RunError(file_failure(wording_, failure));
  }
  tree_to_make_.reset();
  load_entry_list(list);
  try {
    list.check_unchanged();
  } catch (const platform::FileError& failure) {
    throw RunError(file_failure(wording_, failure));
  }
  // As the run numbered them; it read every child as an entry.
  dom::ChildList entries = list_doc->documentElement()->childNodes();
  const std::size_t count = entries.length();
  for (std::size_t i = 0; i < count; ++i) set_attribute(entries.item(i), "filename", entry_file_name(i + 1));
  return list_doc;
}

ManualReport Module1::generate_manual(const dom::NodePtr& root) {
  entry_list_tree();
  ManualReport report;
  report.entries = root->childNodes().length();
  // Written into as a run writes, one at a time.
  const std::optional<platform::OutputDirectoryLock> lock = lock_output_directory({}, nullptr);
  CheckedInput input;
  input.files = RunFiles::open(in_dir);
  if (!passes_or_shown([&] { check_index_skeleton(input); })) return report;
  check_entries(wording_, root, entry_list_path(root));
  if (root->hasChildNodes() && !passes_or_shown([&] { check_content_skeleton(input); })) return report;
  return write_from_tree(root, input);
}

bool Module1::passes_or_shown(const std::function<void()>& check) const {
  try {
    check();
  } catch (const RunError& failure) {
    messages_->show(platform::box_text(failure.diagnostic()));
    return false;
  }
  return true;
}

ManualReport Module1::write_from_tree(const dom::NodePtr& root, CheckedInput& input, const RebuildPlan* plan,
                                      std::vector<Digest>* made_from) {
  // Counted once: the numbering goes over the entries the root holds now,
  // reading each anew by position.
  dom::ChildList entries = root->childNodes();
  const std::size_t count = entries.length();
  std::vector<EntryRecord> records;
  std::vector<std::string> filenames;
  records.reserve(count);
  filenames.reserve(count);
  std::size_t counter = 1;
  for (std::size_t i = 0; i < count; ++i) {
    dom::NodePtr entry = entries.item(i);
    const std::string filename = entry_file_name(counter);
    set_attribute(entry, "filename", filename);
    ++counter;
    records.push_back(record_of(entry));
    filenames.push_back(filename);
  }
  // Made now that every entry bears its file name, on this thread: the tree
  // is not read by two threads at once.
  std::future<TitleIndex> titles =
      std::async(std::launch::deferred, [this] { return TitleIndex(list_doc ? list_doc->documentElement() : nullptr); });
  return write_numbered(records, filenames, std::move(titles), input, entry_list_path(root), ListPath::tree, plan,
                        made_from);
}

ManualReport Module1::write_from_records(std::span<const EntryRecord> entries, CheckedInput& input,
                                         const RebuildPlan* plan, std::vector<Digest>* made_from, KnownEntries& known,
                                         ListPath list_read) {
  std::vector<std::string> filenames;
  filenames.reserve(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) filenames.push_back(entry_file_name(i + 1));
  // Made while the index page is written, which reads only the records.
  std::future<TitleIndex> titles =
      std::async(std::launch::async, [entries, &filenames] { return TitleIndex(entries, filenames); });
  return write_numbered(entries, filenames, std::move(titles), input, in_dir + entry_list_file, list_read, plan,
                        made_from, &known);
}

ManualReport Module1::write_numbered(std::span<const EntryRecord> entries, const std::vector<std::string>& filenames,
                                     std::future<TitleIndex> titles, CheckedInput& input, const std::string& list_path,
                                     ListPath list_read, const RebuildPlan* plan, std::vector<Digest>* made_from,
                                     KnownEntries* known) {
  ManualReport report;
  report.entries = entries.size();
  std::vector<platform::Diagnostic> entry_warnings;
  try {
    const Digest index_made_from = index_source(entries);
    if (!plan || plan->must_write(0, "index.html", index_made_from)) {
      write_index(input, entries, filenames);
    } else {
      input.blockquote = nullptr;
      input.index_doc = nullptr;
    }
    TitleIndex title_index = titles.get();
    // What the pages are made from: before the pass when it decides which
    // pages are written, else taken by the pass as it builds them.
    std::vector<Digest> pages_made_from;
    if (plan) pages_made_from = page_sources(entries, title_index, options_.threads, known ? &known->sources : nullptr);
    PagePass pass(*messages_, input.content, std::move(title_index), options_.page_format);
    if (known) note_needs_record(pass, entries, *known, options_.threads);
    trace_->write(paths_trace_line(list_read, pass.path()));
    std::vector<char> to_write;
    if (plan) to_write = plan->pages_to_write(filenames, pages_made_from);
    std::function<void(std::size_t, std::size_t)> pages_written;
    if (options_.on_pages_written || on_pages_written_probe) {
      pages_written = [this](std::size_t written, std::size_t total) {
        if (options_.on_pages_written) options_.on_pages_written(written, total);
        if (on_pages_written_probe) on_pages_written_probe(written, total);
      };
    }
    ListedPages listed;
    if (input.output_names)
      listed = {input.output_names->stale_pages(entries.size()), input.output_names->present(filenames)};
    pass.write_pages(entries, filenames, out_dir, pages_written, options_.threads, input.stop,
                     plan ? &to_write : nullptr, !plan && made_from ? &pages_made_from : nullptr,
                     input.output_names ? &listed : nullptr);
    if (made_from) {
      made_from->reserve(entries.size() + 1);
      made_from->push_back(index_made_from);
      made_from->insert(made_from->end(), pages_made_from.begin(), pages_made_from.end());
    }

    // What the pass found on the way, about the entries of the list.
    for (const RepeatedTitle& repeated : pass.repeated_titles())
      entry_warnings.push_back(duplicate_title(wording_, in_dir + entry_list_file, repeated.line, repeated.title,
                                               repeated.first_line));
    for (const ControlCharacter& found : pass.control_characters())
      entry_warnings.push_back(control_character(wording_, list_path, found.line, found.child, found.code_point));
    for (const UnmatchedReference& reference : pass.unmatched())
      entry_warnings.push_back(unmatched_reference(wording_, list_path, reference.line, reference.text, reference.page));
    report.stale_pages = pass.stale_pages();

    // Before the skeleton's other warnings, which come after them on a line
    // they share.
    std::vector<platform::Diagnostic> content_warnings;
    for (const CheckedInput::RepeatedPlaceholder& repeated : input.repeated_placeholders) {
      if (const std::optional<std::string>& page = pass.first_page_left_repeated(repeated.placeholder))
        content_warnings.push_back(placeholder_repeated(wording_,
            in_dir + content_skeleton_file, content_placeholders[repeated.placeholder].name, repeated.lines, *page));
    }
    for (auto& warning : input.content_skeleton_warnings) content_warnings.push_back(std::move(warning));
    input.content_skeleton_warnings = std::move(content_warnings);
  } catch (const platform::FileError& failure) {
    throw RunError(file_failure(wording_, failure));
  }

  report.warnings = std::move(input.skeleton_warnings);
  for (auto& warning : in_line_order(std::move(input.content_skeleton_warnings)))
    report.warnings.push_back(std::move(warning));
  for (auto& warning : in_line_order(std::move(entry_warnings))) report.warnings.push_back(std::move(warning));
  if (!report.stale_pages.empty())
    report.warnings.push_back(stale_pages_left(wording_, out_dir, report.stale_pages.size(), report.stale_pages.front()));
  report.written = true;
  return report;
}

void Module1::write_index(CheckedInput& input, std::span<const EntryRecord> entries,
                          const std::vector<std::string>& filenames) {
  const std::string path = out_dir + "index.html";
  if (options_.page_format == PageFormat::html5) {
    // Declared and written anew: made on the skeleton's tree.
    for (std::size_t i = 0; i < entries.size(); ++i) {
      input.blockquote->appendChild(make_anchor(input.index_doc, filenames[i], entries[i].title()));
      input.blockquote->appendChild(make_br(input.index_doc));
    }
    declare_utf8(input.index_doc);
    platform::write_file_atomically(path, html5_page_bytes(input.index_doc->documentElement()->xml()));
  } else {
    IndexPage page(*input.blockquote);
    for (std::size_t i = 0; i < entries.size(); ++i) page.add_link(filenames[i], entries[i].title());
    platform::write_file_atomically(path, std::move(page).bytes());
  }
  // Nothing after this reads the index page's tree: it goes before the
  // pages are built, instead of standing beside them to the end.
  input.blockquote = nullptr;
  input.index_doc = nullptr;
}

bool Module1::load_index_skeleton(dom::DocumentPtr& doc, dom::NodePtr& blockquote) {
  CheckedInput input;
  input.files = RunFiles::open(in_dir);
  if (!passes_or_shown([&] { check_index_skeleton(input); })) return false;
  doc = input.index_doc;
  blockquote = input.blockquote;
  return true;
}

void Module1::set_attribute(const dom::NodePtr& node, std::string_view name, std::string_view value) {
  // Made by the node's own document, so that the attribute does not depend
  // on which entry list the last run loaded.
  dom::set_attribute(node ? node->ownerDocument() : nullptr, node, name, value);
}

dom::NodePtr Module1::make_anchor(const dom::DocumentPtr& doc, std::string_view target, std::string_view text) {
  dom::NodePtr anchor = doc->createElement("a");
  set_attribute(anchor, "href", target);
  anchor->setText(text);
  return anchor;
}

dom::NodePtr Module1::make_br(const dom::DocumentPtr& doc) { return doc->createElement("br"); }

void Module1::make_entry_page(const dom::NodePtr& entry, const std::string& path) {
  entry_list_tree();
  CheckedInput input;
  input.files = RunFiles::open(in_dir);
  check_content_skeleton(input);
  // On its own, outside a run, the page's unmatched references go unreported.
  PagePass pass(*messages_, input.content, TitleIndex(list_doc ? list_doc->documentElement() : nullptr), options_.page_format);
  pass.make_entry_page(entry, path);
}

bool Module1::lookup_filename(std::string_view title, std::string& filename) {
  entry_list_tree();
  const TitleIndex titles(list_doc ? list_doc->documentElement() : nullptr);
  const std::optional<std::string_view> found = titles.filename_of(title);
  if (!found) return false;
  filename = *found;
  return true;
}

}  // namespace generator
