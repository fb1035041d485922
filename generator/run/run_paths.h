#pragma once
// The ways a run can take from its inputs to its pages, and the one place
// that picks between them. Each fast way is taken only where it gives what
// the way over the tree gives, which stays the reference it is held to.

#include <optional>
#include <string>
#include <vector>

#include "dom/document.h"
#include "generator/entries/entry_record.h"
#include "generator/pages/html5_page.h"
#include "generator/pages/page_template.h"
#include "platform/input_file.h"

namespace generator {

// How the entries were read: streamed straight into records, only those
// that changed since the last run streamed into records (changed_entries.h),
// or loaded as the list's tree.
enum class ListPath { records, changed_records, tree };
// How the entry pages are made: from the content skeleton's markup cut once
// at its placeholders, on a copy of its tree each, or not at all (no
// entries).
enum class PagePath { cut_skeleton, tree_copies, none };

// The records of the entry list in `list`, when the run may go without the
// list's tree (`keep_tree` false) and the streamed reader stands for the
// list exactly; none when the run loads the tree.
std::optional<std::vector<EntryRecord>> records_without_tree(bool keep_tree, const platform::InputFile& list);

// The template the pages are cut from, when `skeleton` allows one and the
// pages are written in `format` as the generator always has; none when
// every page is built on a copy of its tree.
std::optional<PageTemplate> cut_pages_from(const dom::Document* skeleton, PageFormat format);

// The debug trace's line naming the ways a run took.
std::string paths_trace_line(ListPath list, PagePath pages);

}  // namespace generator
