// Module1 and the record of the last run: a run over unchanged inputs into
// a directory that still holds what the last run wrote has nothing to do.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "generator/entries/page_names.h"
#include "generator/run/module1.h"
#include "dom/library_version.h"
#include "platform/directory_files.h"
#include "platform/file_error.h"
#include "platform/output_file.h"
#include "platform/unicode_library.h"

namespace generator {
namespace {

// Where a recorded warning's path begins: the record names no directory,
// and a skip gives the warnings with the directories of its own run.
constexpr std::string_view in_dir_mark = "in:";
constexpr std::string_view out_dir_mark = "out:";

// The program as built: its version, the file it runs from and the
// libraries that read the inputs and convert the pages, so that a rebuilt
// or upgraded program, or an upgraded library, makes every page anew.
std::string program_identity() {
  std::string identity = FOLIANTH_VERSION;
  identity += ' ' + dom::parser_library_version() + ' ' + platform::unicode_library_version();
  if (const std::optional<platform::FileStatus> program = platform::program_file_status()) {
    identity += ' ' + std::to_string(program->size) + ' ' + std::to_string(program->modified_ns / 1'000'000'000) +
                '.' + std::to_string(program->modified_ns % 1'000'000'000);
  }
  return identity;
}

}  // namespace

std::optional<RunInputs> Module1::current_inputs(const RunFiles& inputs, std::optional<ListSpans>* list_spans) const {
  std::optional<std::vector<InputDigest>> files = digest_inputs(inputs, list_spans);
  if (!files) return std::nullopt;
  // The wording shapes what a run reports, if not the pages. The
  // directories are not recorded: the warnings are given with those of the
  // run at hand.
  std::string options = std::string("wording ") + (wording_ == Wording::window ? "window" : "command line");
  // The recorded warnings are in the language of the run that wrote them.
  options += " language " + message_language(wording_);
  if (options_.page_format == PageFormat::html5) options += " html5";
  return RunInputs{std::move(*files), program_identity(), options};
}

std::optional<Module1::LastRun> Module1::last_run_standing(const RunFiles& files) const {
  if (!output_keeps_change_time(out_dir)) return std::nullopt;
  // As the files were opened: a file that grows while it is read stops the
  // run, and one that cannot be opened makes no record current.
  std::uint64_t input_bytes = 0;
  for (const platform::InputFile* file : {&files.list, &files.index_skeleton, &files.content_skeleton}) {
    if (file->is_open()) input_bytes += file->opened_as().size;
  }
  std::optional<RunRecord> record = load_run_record(out_dir, most_record_bytes(input_bytes));
  if (!record) return std::nullopt;
  std::vector<char> standing = standing_files(*record, out_dir);
  return LastRun{std::move(*record), std::move(standing)};
}

std::optional<ManualReport> Module1::recorded_report(const RunRecord& record, const OutputNames& names) const {
  ManualReport report;
  report.written = true;
  report.entries = record.entries;
  report.warnings = record.warnings;
  for (platform::Diagnostic& warning : report.warnings) {
    const std::string_view path = warning.path;
    if (path.starts_with(in_dir_mark)) {
      warning.path = in_dir + std::string(path.substr(in_dir_mark.size()));
    } else if (path.starts_with(out_dir_mark)) {
      warning.path = out_dir + std::string(path.substr(out_dir_mark.size()));
    } else if (!path.empty()) {
      return std::nullopt;
    }
  }
  // Pages another run left may have come or gone since: the directory says.
  report.stale_pages = names.stale_pages(report.entries);
  if (!report.stale_pages.empty())
    report.warnings.push_back(stale_pages_left(wording_, out_dir, report.stale_pages.size(), report.stale_pages.front()));
  return report;
}

bool Module1::publishable(std::vector<platform::Diagnostic>& warnings) const {
  auto names_a_directory = [this](const std::string& text) {
    return (!in_dir.empty() && text.find(in_dir) != std::string::npos) ||
           (!out_dir.empty() && text.find(out_dir) != std::string::npos);
  };
  for (platform::Diagnostic& warning : warnings) {
    if (names_a_directory(warning.text) || names_a_directory(warning.cause)) return false;
    if (warning.path.empty()) continue;
    if (warning.path.starts_with(in_dir)) {
      warning.path = std::string(in_dir_mark) + warning.path.substr(in_dir.size());
    } else if (warning.path.starts_with(out_dir)) {
      warning.path = std::string(out_dir_mark) + warning.path.substr(out_dir.size());
    } else {
      return false;
    }
  }
  return true;
}

void Module1::record_run(const RunInputs& inputs, const ManualReport& report, const std::vector<Digest>& made_from,
                         const RebuildPlan* plan, std::optional<RecordedList> list) const {
  if (!report.written) return;
  const std::string record_path = out_dir + std::string(run_record_name);
  // Where the file system cannot show that a page was edited and its time
  // put back, no record can tell that the manual still stands: the next
  // run is made in full, and a record left from before is no longer taken.
  auto without_record = [&] {
    try {
      platform::remove_output_file(record_path);
    } catch (const platform::FileError&) {
      // Left: it names other stamps than those of the pages written now.
    }
  };
  if (!output_keeps_change_time(out_dir)) {
    without_record();
    return;
  }
  std::vector<std::string> names{"index.html"};
  names.reserve(report.entries + 1);
  for (std::size_t number = 1; number <= report.entries; ++number) names.push_back(entry_file_name(number));
  if (made_from.size() != names.size()) {
    without_record();
    return;
  }
  // Only the files this run wrote are stamped anew.
  std::vector<const FileStamp*> kept(names.size(), nullptr);
  std::vector<std::string> written;
  for (std::size_t i = 0; plan && i < names.size(); ++i) {
    kept[i] = plan->kept(i, names[i], made_from[i]);
    if (!kept[i]) written.push_back(names[i]);
  }
  std::optional<std::vector<FileStamp>> new_stamps = stamp_files(out_dir, plan ? written : names);
  if (!new_stamps) return;
  // Put in place from the last: a stamp moves only to its own position or
  // one after it.
  std::vector<FileStamp> stamps = std::move(*new_stamps);
  stamps.resize(names.size());
  for (std::size_t i = names.size(), next = plan ? written.size() : names.size(); i-- > 0;) {
    if (kept[i]) {
      stamps[i] = *kept[i];
    } else if (--next != i) {
      stamps[i] = std::move(stamps[next]);
    }
    stamps[i].made_from = made_from[i];
  }

  RunRecord record{inputs, report.entries, report.warnings, std::move(list), std::move(stamps)};
  // The warning about pages an earlier run left comes last; the directory
  // tells it anew each time.
  if (!report.stale_pages.empty() && !record.warnings.empty()) record.warnings.pop_back();
  // An output directory is published as it stands: the record holds no
  // path of the author's machine.
  if (!publishable(record.warnings)) {
    without_record();
    return;
  }
  try {
    save_run_record(out_dir, record);
  } catch (const platform::FileError&) {
    // The manual is written; without a record the next run is made in full.
    // A record left from before names other inputs or other time stamps.
  }
}

}  // namespace generator
