#pragma once
// The output directory listed once as a run begins, under its lock: the
// temporary files a killed run left there, and the pages numbered, so that
// a run can tell the pages an earlier, larger run left whatever its own
// count of entries turns out to be.

#include <cstddef>
#include <string>
#include <vector>

namespace generator {

class OutputNames {
 public:
  OutputNames() = default;
  // Lists `out_dir` (a directory path ending in a separator) as it is now;
  // one that cannot be read lists nothing.
  explicit OutputNames(const std::string& out_dir);

  // The regular files named as is_page_numbered_above(entries) finds, in
  // the order of their numbers (stale_pages_in).
  std::vector<std::string> stale_pages(std::size_t entries) const;
  // The temporary files of the manual's files and of the record that a
  // killed run left (platform::target_of_temporary), regular files all.
  const std::vector<std::string>& temporaries() const { return temporaries_; }
  // For each of `names`, whether the directory holds an entry of that name
  // (of any kind); only page names (entry_page_number) can be found.
  std::vector<char> present(const std::vector<std::string>& names) const;

 private:
  std::vector<std::size_t> page_numbers_;   // in order; a name gives its number back
  std::vector<std::size_t> named_pages_;    // the same of every kind, not only regular files, in order
  std::vector<std::string> beyond_count_;   // names whose number no count reaches, in order
  std::vector<std::string> temporaries_;
};

// Removes the temporary files of `names` from `out_dir`, those that cannot
// be removed left.
void remove_temporaries(const std::string& out_dir, const OutputNames& names);

}  // namespace generator
