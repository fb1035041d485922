#pragma once
// The record of the last run, kept in the output directory beside the
// manual, as build tools keep one: what the run was made from (the inputs'
// bytes, the program's version, the options that shape the pages), what it
// reported, and every file it wrote as the file system saw it afterwards. A
// later run made from the same inputs, whose files all still stand as
// recorded, has nothing to do; any other record is ignored.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "generator/run/byte_digest.h"
#include "generator/run/list_spans.h"
#include "generator/run/run_files.h"
#include "platform/diagnostic.h"

namespace generator {

// The record's file in the output directory. Pages are "a<digits>.html" and
// "index.html", so no page can bear this name.
inline constexpr std::string_view run_record_name = ".folianth-run";

// The input files of a run, in the input directory.
inline constexpr std::array<std::string_view, 3> run_input_names{"doc1.xml", "index-skel.xml", "cont-skel2.xml"};

struct InputDigest {
  std::string name;
  std::uint64_t size = 0;
  Digest digest{};
  bool operator==(const InputDigest&) const = default;
};

// What a run's files are made from.
struct RunInputs {
  std::vector<InputDigest> files;  // in the order of run_input_names
  std::string program_version;
  std::string options;  // every option that changes a written byte, as text
  bool operator==(const RunInputs&) const = default;
};

// The digest of each of the run's files, in the order of run_input_names,
// read from the open files; nothing when one cannot be read, which the run
// itself then reports in its own words. With `list_spans`, the entry list
// is cut into its entries' pieces on the same read (list_spans.h).
std::optional<std::vector<InputDigest>> digest_inputs(const RunFiles& files,
                                                      std::optional<ListSpans>* list_spans = nullptr);

// A written file as the file system saw it once the run was over, and what
// it was made from.
struct FileStamp {
  std::string name;
  std::uint64_t size = 0;
  std::int64_t mtime_ns = 0;
  std::int64_t ctime_ns = 0;  // moves with every change, also when the time stamps are set back by hand
  std::uint64_t inode = 0;    // moves when the file is replaced by another
  // False when the file changed so shortly before it was stamped that a
  // change in the same tick of the file system's clock would leave the time
  // stamps as they are; such a stamp never matches.
  bool settled = true;
  // The digest of what the run made the file from, the skeletons aside
  // (page_sources.h): a later run from the same skeletons need not write a
  // file again that it would make from the same.
  Digest made_from{};
  bool operator==(const FileStamp&) const = default;
};

// Stamps the files `names` of `dir` (a directory path ending in a
// separator). A file changed within the current tick of the clock is
// stamped again once the tick is over, so that a stamp is settled unless
// the file keeps changing. Nothing when a file is missing or not a regular
// file.
std::optional<std::vector<FileStamp>> stamp_files(const std::string& dir, const std::vector<std::string>& names);

// An entry as the run read it from the entry list: its piece of the list's
// bytes, and what the index page, the title index and the run's findings
// take from it, so that a run after an edit need not read the entry again
// when its bytes are the same.
struct RecordedEntry {
  std::uint64_t size = 0;  // of its piece (ListSpans)
  Digest digest{};         // of its piece
  // The entry's line, counted from the line its piece begins on.
  int line_in_piece = 0;
  // Whether building its page can find something the run reports
  // (PagePass::may_find_something): then it is read again to be built.
  bool needs_record = false;
  std::string title;
  bool operator==(const RecordedEntry&) const = default;
};

// The entry list as a run that read it without its tree cut it.
struct RecordedList {
  std::uint64_t prolog_size = 0;
  Digest prolog_digest{};
  std::uint64_t tail_size = 0;
  Digest tail_digest{};
  std::vector<RecordedEntry> entries;
  bool operator==(const RecordedList&) const = default;
};

struct RunRecord {
  RunInputs inputs;
  std::size_t entries = 0;
  // The warnings the run gave, but those about pages an earlier run left,
  // which the directory tells anew.
  std::vector<platform::Diagnostic> warnings;
  // None when the run read the list as a tree, or could not cut it.
  std::optional<RecordedList> list;
  std::vector<FileStamp> files;
  bool operator==(const RunRecord&) const = default;
};

// The largest record a run from inputs of `input_bytes` bytes in all could
// write: a stamp and an entry's piece per page, and the warnings, which the
// inputs' bytes bound.
std::uint64_t most_record_bytes(std::uint64_t input_bytes);

// The record in `out_dir` (a directory path ending in a separator); nothing
// when there is none, or it cannot be read, is of another format version, or
// is garbled in any way. A record larger than `most_bytes` is not read.
std::optional<RunRecord> load_run_record(const std::string& out_dir,
                                         std::uint64_t most_bytes = std::uint64_t{1} << 30);

// Writes `record` to out_dir + run_record_name, replacing the old one
// atomically; platform::FileError when it cannot. Any text is kept as it
// is; a file name is a plain name (no separator, not empty), else
// std::invalid_argument.
void save_run_record(const std::string& out_dir, const RunRecord& record);

// For each recorded file, in the record's order, whether it still stands in
// `out_dir` as recorded: there, of the recorded size, time stamps and inode,
// and settled when stamped. Stats the files on several threads when there
// are many.
std::vector<char> standing_files(const RunRecord& record, const std::string& out_dir);

// The names of the recorded files that do not stand as recorded
// (standing_files).
std::vector<std::string> changed_files(const RunRecord& record, const std::string& out_dir);

// True when `record` was made from `inputs` and every file it lists still
// stands as recorded: a run from those inputs would write nothing.
bool run_is_current(const RunRecord& record, const RunInputs& inputs, const std::string& out_dir);

// True when runs from `a` and from `b` build their files alike: the same
// program, options and skeletons, whatever their entry lists hold. Then a
// file made from the same as recorded (FileStamp::made_from) has the same
// bytes.
bool built_alike(const RunInputs& a, const RunInputs& b);

}  // namespace generator
