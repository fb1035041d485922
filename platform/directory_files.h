#pragma once
// Looking at the files of a directory without reading them: what a
// directory holds, and what a file's size, time stamps and identity are, so
// that a change to it can be told.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// What tells one state of a file from another.
struct FileStatus {
  std::uint64_t size = 0;
  std::int64_t modified_ns = 0;  // last write, nanoseconds since 1970
  std::int64_t changed_ns = 0;   // last change of the file or of what the system keeps of it
  std::uint64_t file_id = 0;     // moves when the file is replaced by another
};

// A directory held open, to look at its files by name.
class OpenDirectory {
 public:
  // Opens `directory` ("" for the current one); is_open() says whether it
  // could be.
  explicit OpenDirectory(const std::string& directory);
  ~OpenDirectory();
  OpenDirectory(const OpenDirectory&) = delete;
  OpenDirectory& operator=(const OpenDirectory&) = delete;

  bool is_open() const { return open_; }

  // The status of the regular file `name` in the directory, a symbolic link
  // not followed; nullopt when it is missing or not a regular file. Safe to
  // call from several threads at once.
  std::optional<FileStatus> regular_file(const std::string& name) const;

 private:
  std::string directory_;
  int fd_ = -1;
  bool open_ = false;
};

// The clock the file system takes its time stamps from, in nanoseconds
// since 1970: a time stamp is never later than this clock was when it was
// set, save the finer stamps some file systems give right after a stat.
std::int64_t file_clock_now();

// The status of the program file this process runs from; nullopt when it
// cannot be found.
std::optional<FileStatus> program_file_status();

// An entry of a directory, as a walk meets it; valid during the call only.
class DirectoryEntry {
 public:
  virtual ~DirectoryEntry() = default;
  virtual std::string_view name() const = 0;
  // Whether it is a regular file (not a directory, nor a link to a file):
  // from the listing where the file system tells, else from a stat.
  virtual bool is_regular_file() const = 0;
  // Removes the entry, a file, from the directory; false when it cannot be.
  virtual bool remove() const = 0;
};

// The one walk over a directory's entries: calls `on_entry` for each entry
// of `directory` ("" for the current one) but "." and "..", as the
// directory is now; nothing when it cannot be read.
void walk_directory(const std::string& directory, const std::function<void(const DirectoryEntry&)>& on_entry);

}  // namespace platform
