/*
 * Walks the output directory once and answers later questions from what it noted. The walk sorts
 * names into page numbers, page names at the limit of the number type, and leftover temporaries;
 * the sorts after it give the order the searches rely on. The answers therefore show the directory
 * as it stood at the walk, not after later writes or removals.
 */
#include "generator/run/output_names.h"

#include <algorithm>
#include <limits>

#include "generator/entries/page_names.h"
#include "generator/run/run_record.h"
#include "platform/directory_files.h"
#include "platform/file_error.h"
#include "platform/output_file.h"
#include "platform/temporary_name.h"

namespace generator {

OutputNames::OutputNames(const std::string& out_dir) {
  platform::walk_directory(out_dir, [&](const platform::DirectoryEntry& entry) {
    const std::string_view name = entry.name();
    if (const std::optional<std::size_t> number = entry_page_number(name)) {
      // Noted before the file type is checked, so that present also finds a directory or other
      // entry bearing a page's name.
      named_pages_.push_back(*number);
      if (!entry.is_regular_file()) return;
      // At this limit the name itself is kept, so stale_pages returns it as found instead of
      // rebuilding it from the number.
      if (*number == std::numeric_limits<std::size_t>::max()) {
        beyond_count_.emplace_back(name);
      } else {
        page_numbers_.push_back(*number);
      }
    } else if (const auto target = platform::target_of_temporary(name)) {
      if ((is_manual_file_name(*target) || *target == run_record_name) && entry.is_regular_file())
        temporaries_.emplace_back(name);
    }
  });
  std::sort(page_numbers_.begin(), page_numbers_.end());
  std::sort(named_pages_.begin(), named_pages_.end());
  // Without zeros beyond the padding, the shorter name has the smaller number.
  std::sort(beyond_count_.begin(), beyond_count_.end(), [](const std::string& a, const std::string& b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
  });
}

std::vector<std::string> OutputNames::stale_pages(std::size_t entries) const {
  std::vector<std::string> pages;
  // The first number strictly above the count: with pages 2, 3, 4 and 5 and 3 entries, 4 and 5 are
  // stale.
  for (auto above = std::upper_bound(page_numbers_.begin(), page_numbers_.end(), entries);
       above != page_numbers_.end(); ++above)
    pages.push_back(entry_file_name(*above));
  pages.insert(pages.end(), beyond_count_.begin(), beyond_count_.end());
  return pages;
}

std::vector<char> OutputNames::present(const std::vector<std::string>& names) const {
  std::vector<char> found(names.size(), 0);
  if (named_pages_.empty()) return found;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::optional<std::size_t> number = entry_page_number(names[i]);
    found[i] = number && std::binary_search(named_pages_.begin(), named_pages_.end(), *number);
  }
  return found;
}

void remove_temporaries(const std::string& out_dir, const OutputNames& names) {
  for (const std::string& name : names.temporaries()) {
    try {
      platform::remove_output_file(out_dir + name);
    } catch (const platform::FileError&) {
      // Left, as a walk that cannot remove one leaves it.
    }
  }
}

}  // namespace generator
