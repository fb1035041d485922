#pragma once
// An entry list read straight into the records its pages need, without the
// list's tree: a fraction of the time and memory of the tree for a long
// list.

#include <optional>
#include <string>
#include <vector>

#include "generator/entries/entry_record.h"
#include "platform/input_file.h"

namespace generator {

// The records of the entries of the list in `list`, in order; none when the
// list cannot be read so, or fails a check that the run makes on its
// entries: the run then loads its tree, which gives the exact outcome and
// message.
std::optional<std::vector<EntryRecord>> read_entry_records(const platform::InputFile& list);

}  // namespace generator
