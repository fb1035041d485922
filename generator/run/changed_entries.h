#pragma once
// The entry list of a run after an edit, read only where it changed: the
// entries whose bytes stand as the last run read them (found from the
// front and from the back of the list by their pieces' digests) are taken
// from the record of that run, and only the others are parsed, in the
// document's own context (its prolog and its tail around them). Taken only
// where the outcome is the one a read of the whole list gives: the same
// prolog and tail, the same number of entries, the same titles, and a last
// run built alike; anything else reads the whole list.

#include <cstddef>
#include <optional>
#include <vector>

#include "generator/entries/entry_record.h"
#include "generator/run/byte_digest.h"
#include "generator/run/list_spans.h"
#include "generator/run/run_record.h"
#include "platform/input_file.h"

namespace generator {

// What a run knows of the entries it did not read again, and what it finds
// of every entry for its own record.
struct KnownEntries {
  // The page's source (page_sources.h) of each entry not read: that of the
  // last run. Empty, or nothing at an entry that was read.
  std::vector<std::optional<Digest>> sources;
  // Whether building the entry's page can find something to report
  // (RecordedEntry::needs_record): given for the entries not read, found
  // for the others by the run.
  std::vector<char> needs_record;
};

struct ChangedList {
  // Every entry: those read in full, the others with their title alone, on
  // the line where each stands now. Only the entries read can be built.
  std::vector<EntryRecord> entries;
  KnownEntries known;
  std::size_t read = 0;  // how many entries were parsed
};

// The entries of `list`, cut as `now` says, after the run that left `last`
// (made from the same skeletons and program), whose files were found
// standing as `standing` says (standing_files). Reads the entries that
// changed, those whose page must be written, and those whose page can find
// something to report. None when the whole list must be read.
std::optional<ChangedList> read_changed_entries(const platform::InputFile& list, const ListSpans& now,
                                                const RunRecord& last, const std::vector<char>& standing);

// The list as `spans` cut it with what the record keeps of each of
// `entries` (read as `spans` cut them), or none when they do not match.
std::optional<RecordedList> recorded_list(const std::optional<ListSpans>& spans,
                                          const std::vector<EntryRecord>& entries,
                                          const std::vector<char>& needs_record);

}  // namespace generator
