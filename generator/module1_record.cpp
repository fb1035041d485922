// Module1 and the record of the last run: a run over unchanged inputs into
// a directory that still holds what the last run wrote has nothing to do.

#include <optional>
#include <string>
#include <vector>

#include "generator/entry_file_name.h"
#include "generator/module1.h"
#include "generator/stale_pages.h"
#include "platform/directory_files.h"
#include "platform/file_error.h"

namespace generator {
namespace {

// The program as built: its version and the file it runs from, so that a
// rebuilt or upgraded program makes every page anew.
std::string program_identity() {
  std::string identity = FOLIANTH_VERSION;
  if (const std::optional<platform::FileStatus> program = platform::program_file_status()) {
    identity += ' ' + std::to_string(program->size) + ' ' + std::to_string(program->modified_ns / 1'000'000'000) +
                '.' + std::to_string(program->modified_ns % 1'000'000'000);
  }
  return identity;
}

}  // namespace

std::optional<RunInputs> Module1::current_inputs() const {
  std::optional<std::vector<InputDigest>> files = digest_inputs(in_dir);
  if (!files) return std::nullopt;
  // The directories are named in the messages, the wording is theirs: both
  // shape what a run reports, if not the pages.
  const std::string options = "in " + in_dir + "\nout " + out_dir + "\nwording " +
                              (wording_ == Wording::window ? "window" : "command line");
  return RunInputs{std::move(*files), program_identity(), options};
}

std::optional<ManualReport> Module1::recorded_report(const RunInputs& inputs) const {
  std::optional<RunRecord> record = load_run_record(out_dir);
  if (!record || !run_is_current(*record, inputs, out_dir)) return std::nullopt;
  ManualReport report;
  report.written = true;
  report.entries = record->entries;
  report.warnings = std::move(record->warnings);
  // Pages another run left may have come or gone since: the directory says.
  report.stale_pages = stale_pages_in(out_dir, report.entries);
  if (!report.stale_pages.empty())
    report.warnings.push_back(stale_pages_left(wording_, out_dir, report.stale_pages.size(), report.stale_pages.front()));
  return report;
}

void Module1::record_run(const RunInputs& inputs, const ManualReport& report) const {
  if (!report.written) return;
  std::vector<std::string> names{"index.html"};
  names.reserve(report.entries + 1);
  for (std::size_t number = 1; number <= report.entries; ++number) names.push_back(entry_file_name(number));
  std::optional<std::vector<FileStamp>> stamps = stamp_files(out_dir, names);
  if (!stamps) return;

  RunRecord record{inputs, report.entries, report.warnings, std::move(*stamps)};
  // The warning about pages an earlier run left comes last; the directory
  // tells it anew each time.
  if (!report.stale_pages.empty() && !record.warnings.empty()) record.warnings.pop_back();
  try {
    save_run_record(out_dir, record);
  } catch (const platform::FileError&) {
    // The manual is written; without a record the next run is made in full.
    // A record left from before names other inputs or other time stamps.
  }
}

}  // namespace generator
