#pragma once
// The one walk over a directory's entries: the names it holds, read in one
// pass, with what a caller needs to know of each without a stat of its own.

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// An entry of a directory, as a walk meets it; valid during the call only.
class DirectoryEntry {
 public:
  DirectoryEntry(int directory_fd, const char* name, unsigned char type)
      : directory_fd_(directory_fd), name_(name), type_(type) {}

  std::string_view name() const { return name_; }
  // Whether it is a regular file (not a directory, nor a link to a file):
  // from the listing where the file system tells, else from a stat.
  bool is_regular_file() const;
  // Removes the entry, a file, from the directory; false when it cannot be.
  bool remove() const;

 private:
  int directory_fd_;
  const char* name_;
  unsigned char type_;
};

// Calls `on_entry` for each entry of `directory` ("" for the current one)
// but "." and "..", as the directory is now; nothing when it cannot be read.
void walk_directory(const std::string& directory, const std::function<void(const DirectoryEntry&)>& on_entry);

}  // namespace platform
