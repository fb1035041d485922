#pragma once
// What each file of a manual is made from, as a digest: two runs from the
// same skeletons that make a file from the same digest write the same bytes
// to it. The record of a run keeps them, so that a run after an edit of the
// entry list writes only the files whose digest moved.

#include <optional>
#include <span>
#include <vector>

#include "generator/run/byte_digest.h"
#include "generator/entries/entry_record.h"
#include "generator/entries/title_index.h"

namespace generator {

// The page of `entry`: its kept children in order (which placeholder each
// fills, its name and its text) and, for each see-also reference, the file
// name `titles` resolves it to, or that it resolves to none. Line numbers
// are left out: they shape the warnings, which every run gives anew, not
// the page.
Digest page_source(const EntryRecord& entry, const TitleIndex& titles);

// page_source of every entry, in order, on several threads for a long list
// (at most `threads`; 0: the processors the process may use).
// Where `known` holds a digest for an entry, that one is taken as it is.
std::vector<Digest> page_sources(std::span<const EntryRecord> entries, const TitleIndex& titles, unsigned threads = 0,
                                 const std::vector<std::optional<Digest>>* known = nullptr);

// "index.html": the number of entries and their titles in order, which with
// the numbering give every link it holds.
Digest index_source(std::span<const EntryRecord> entries);

}  // namespace generator
