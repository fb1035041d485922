#pragma once
// Making a directory by its path.

#include <string>

namespace platform {

// Whether `path` names a directory, a symbolic link followed.
bool is_directory(const std::string& path);

// Makes the directory `path`, its parent being there: 0 when it was made,
// else the errno value of why not (EEXIST when something of that name is
// there already).
int make_directory(const std::string& path);

}  // namespace platform
