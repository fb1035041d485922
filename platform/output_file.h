#pragma once
// Writing an output file: every page, "index.html", and what the test bench
// saves. A file is replaced whole or not at all, and a file that already
// holds the bytes is left alone.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/file_error.h"

namespace platform {

// What the writer knows beforehand of the file it is about to write.
enum class PriorFile {
  unknown,  // there may be one: a file holding the same bytes is left alone
  absent,   // its directory was listed without it: no look for an old file
            // is made first (one that turns up after all is dealt with as
            // for `unknown`)
};

// Puts `bytes` at `path`, so that a reader, or a process killed at any
// point, finds the old file or the new one whole, never a part.
//
// A regular file that already holds exactly `bytes` is left as it is, its
// time stamps included. A file that is not there yet is written unnamed and
// linked in once whole. A file that is there is replaced by a new one
// written unnamed, linked under a temporary name (".<name>.folianth-XXXXXX") only for
// the instant before it is renamed over the old one; where the file system
// cannot hold unnamed files, the temporary file is written under that name.
//
// The new file has the permission bits of the file it replaces when that
// is a regular file (looked at without following a symbolic link), less
// setuid, setgid and sticky; otherwise those of any new file (0666 less the
// umask). A symbolic link is replaced, never written through.
//
// Nothing is synced to the disk: the kernel has the bytes when this
// returns, so a killed process loses nothing, but a power loss soon after
// may leave the file empty or as it was (the caller writes again to mend).
//
// When anything fails, the previous file stays whole, no temporary file is
// left behind, and FileError is thrown; a directory at `path` is refused.
void write_file_atomically(const std::string& path, std::string_view bytes, PriorFile prior = PriorFile::unknown);

// Removes the output file at `path`, itself and not what a symbolic link
// there points to. False when there was none; FileError ("cannot remove")
// when it cannot be removed.
bool remove_output_file(const std::string& path);

// Removes from `directory` ("" for the current one) the temporary files
// that write_file_atomically leaves when its process is killed in the
// instant between linking and renaming: regular files named
// ".<name>.folianth-XXXXXX" for which is_target(name) holds, and nothing
// else. Another process
// writing into the directory at the same time would lose its temporary
// files: the caller holds the directory's OutputDirectoryLock. A file that
// cannot be removed is left; the writes that follow report what is wrong
// with the directory. Returns how many files were removed.
std::size_t remove_stale_temporaries(const std::string& directory,
                                     const std::function<bool(std::string_view name)>& is_target);

}  // namespace platform
