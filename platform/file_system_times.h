#pragma once
// Whether a file system shows every change of a file in its time stamps.

#include <string>

namespace platform {

// True when the file system of `directory` ("" for the current one) keeps
// a change time of its own that every change of a file moves, also one
// that sets the modification time back (`touch -r`). False where the
// change time is only the modification time by another name, or no more
// than that can be told: FAT, exFAT, NTFS as Linux mounts it, FUSE file
// systems, a file system where no unnamed file can be made to try it on.
bool keeps_change_time(const std::string& directory);

}  // namespace platform
