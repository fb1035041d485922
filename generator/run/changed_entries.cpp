/*
 * Compares the pieces of an entry list with those recorded by the last run, so that only the
 * entries that need it are parsed again. read_changed_entries gives the other entries a record
 * with just their title and line, and hands on the digest their page was made from. It returns
 * none as soon as the two lists cannot be matched entry by entry. recorded_list makes the record
 * that such a comparison starts from, and the two must agree on how a line within a piece is
 * counted.
 */
#include "generator/run/changed_entries.h"

#include <algorithm>

#include "generator/entries/entry_list_records.h"
#include "generator/entries/page_names.h"

namespace generator {
namespace {

bool same_piece(const ListPiece& now, std::uint64_t size, const Digest& digest) {
  return now.size == size && now.digest == digest;
}

// Past half the entries, reading them in parts gains little over reading
// the whole list.
constexpr std::size_t most_read_in_parts = 2;

}  // namespace

std::optional<ChangedList> read_changed_entries(const platform::InputFile& list, const ListSpans& now,
                                                const RunRecord& last, const std::vector<char>& standing) {
  if (!last.list) return std::nullopt;
  const RecordedList& was = *last.list;
  const std::size_t count = now.entries.size();
  // Files and standing have one element more than the list: entry i is found at i + 1 in both.
  if (was.entries.size() != count || last.entries != count || last.files.size() != count + 1 ||
      standing.size() != count + 1)
    return std::nullopt;
  // The prolog (encoding, root element and its attributes) and the tail
  // shape how every entry reads.
  if (!same_piece(now.prolog, was.prolog_size, was.prolog_digest) ||
      !same_piece(now.tail, was.tail_size, was.tail_digest))
    return std::nullopt;

  // Everything from the first difference to the last counts as changed. If entries 3 and 6 of 0 to
  // 9 differ, front is 3 and back is 3, so 3 to 6 are read.
  std::size_t front = 0;
  while (front < count && same_piece(now.entries[front], was.entries[front].size, was.entries[front].digest)) ++front;
  std::size_t back = 0;
  // The bound keeps the two runs from overlapping when all pieces are the same.
  while (back < count - front && same_piece(now.entries[count - 1 - back], was.entries[count - 1 - back].size,
                                            was.entries[count - 1 - back].digest))
    ++back;

  std::vector<std::size_t> to_read;
  for (std::size_t i = 0; i < count; ++i) {
    // An unchanged entry is read too when its record is needed, its page is not standing, or the
    // recorded file name is not the one its number gives now.
    const bool changed = i >= front && i < count - back;
    const FileStamp& page = last.files[i + 1];
    if (changed || was.entries[i].needs_record || !standing[i + 1] || page.name != entry_file_name(i + 1))
      to_read.push_back(i);
  }
  // Of 8 entries, 4 may be read in parts; with 5 the product is 10, and none is returned.
  if (to_read.size() * most_read_in_parts > count) return std::nullopt;

  // Where each piece begins, and the line feeds before it.
  std::vector<std::uint64_t> offsets(count);
  std::vector<std::uint64_t> newlines_before(count);
  // The pieces follow each other without gaps, so sums of sizes give the offsets; after the loop,
  // offset is where the tail begins.
  std::uint64_t offset = now.prolog.size;
  std::uint64_t newlines = now.prolog.newlines;
  for (std::size_t i = 0; i < count; ++i) {
    offsets[i] = offset;
    newlines_before[i] = newlines;
    offset += now.entries[i].size;
    newlines += now.entries[i].newlines;
  }

  std::vector<EntryRecord> read;
  if (!to_read.empty()) {
    std::vector<dom::FileRange> ranges;
    ranges.reserve(to_read.size() + 2);
    // The prolog and the tail go around the chosen entries, so that the ranges joined together
    // still have the root's start and end.
    ranges.push_back({0, now.prolog.size});
    for (const std::size_t i : to_read) ranges.push_back({offsets[i], now.entries[i].size});
    ranges.push_back({offset, now.tail.size});
    std::optional<std::vector<EntryRecord>> records = read_entry_records(list, ranges);
    // Records are matched to to_read by position alone, so a different count makes them unusable.
    if (!records || records->size() != to_read.size()) return std::nullopt;
    read = std::move(*records);
  }

  ChangedList changed;
  changed.read = to_read.size();
  changed.entries.reserve(count);
  changed.known.sources.resize(count);
  changed.known.needs_record.resize(count);
  // Counts the line feeds ahead of the next read entry in the joined ranges, where the skipped
  // entries are absent.
  std::uint64_t newlines_read = now.prolog.newlines;
  for (std::size_t i = 0, next = 0; i < count; ++i) {
    const RecordedEntry& recorded = was.entries[i];
    // to_read is in ascending order, so one cursor is enough to pair it with the entries.
    if (next < to_read.size() && to_read[next] == i) {
      EntryRecord& entry = read[next++];
      // A changed title changes the index, and may lead references of
      // entries not read elsewhere.
      if (entry.title() != recorded.title) return std::nullopt;
      // With 2 line feeds in the prolog and 3 in each entry, reading only entry 2 finds it after 2
      // line feeds instead of 8, so its lines move by 6.
      entry.shift_lines(static_cast<int>(newlines_before[i] - newlines_read));
      newlines_read += now.entries[i].newlines;
      changed.entries.push_back(std::move(entry));
      continue;
    }
    // Entries above may have gained or lost lines, so the line is worked out from the current
    // list; recorded_list does the reverse sum.
    const int line = static_cast<int>(1 + newlines_before[i]) + recorded.line_in_piece;
    EntryRecord& entry = changed.entries.emplace_back(line);
    constexpr std::string_view title_name = "title";
    entry.reserve(1, title_name.size() + recorded.title.size());
    entry.add_child(title_name, recorded.title, line, true);
    // Set only for entries that were not read: their record holds just a title, so a digest
    // computed from it would not be that of their page.
    changed.known.sources[i] = last.files[i + 1].made_from;
    changed.known.needs_record[i] = recorded.needs_record;
  }
  return changed;
}

std::optional<RecordedList> recorded_list(const std::optional<ListSpans>& spans,
                                          const std::vector<EntryRecord>& entries,
                                          const std::vector<char>& needs_record) {
  // Spans and entries are paired by index below, so differing counts give no record.
  if (!spans || spans->entries.size() != entries.size() || needs_record.size() != entries.size())
    return std::nullopt;
  RecordedList list;
  list.prolog_size = spans->prolog.size;
  list.prolog_digest = spans->prolog.digest;
  list.tail_size = spans->tail.size;
  list.tail_digest = spans->tail.digest;
  list.entries.reserve(entries.size());
  std::uint64_t newlines = spans->prolog.newlines;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const ListPiece& piece = spans->entries[i];
    RecordedEntry& entry = list.entries.emplace_back();
    entry.size = piece.size;
    entry.digest = piece.digest;
    entry.line_in_piece = entries[i].line() - static_cast<int>(1 + newlines);
    entry.needs_record = needs_record[i] != 0;
    entry.title = entries[i].title();
    // Added after the entry is recorded, since the count must cover only what stands before its
    // piece.
    newlines += piece.newlines;
  }
  return list;
}

}  // namespace generator
