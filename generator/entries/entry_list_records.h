#pragma once
// An entry list read straight into the records its pages need, without the
// list's tree: a fraction of the time and memory of the tree for a long
// list.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "dom/outline/outline.h"
#include "generator/entries/entry_record.h"
#include "platform/input_file.h"

namespace generator {

// The records of the entries of the list in `list`, in order; none when the
// list cannot be read so, or fails a check that the run makes on its
// entries: the run then loads its tree, which gives the exact outcome and
// message.
std::optional<std::vector<EntryRecord>> read_entry_records(const platform::InputFile& list);

// As read_entry_records, over the document that `ranges` of `list` make one
// after another (dom::read_outline_ranges): its lines are those of that
// document.
std::optional<std::vector<EntryRecord>> read_entry_records(const platform::InputFile& list,
                                                           std::span<const dom::FileRange> ranges);

}  // namespace generator
