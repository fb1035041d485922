#pragma once

#include <string>
#include <string_view>

namespace platform {

#ifdef _WIN32
inline constexpr char path_separator = '\\';
#else
inline constexpr char path_separator = '/';
#endif

// `dir` ending in exactly one separator: one is appended when it has none,
// extra ones at the end are folded into one. A root ("/", "C:\") stays as it
// is. An empty path stays empty, so file names are taken relative to the
// current directory.
std::string directory_path(std::string_view dir);

}  // namespace platform
