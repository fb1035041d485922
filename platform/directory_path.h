#pragma once

#include <string>
#include <string_view>

namespace platform {

#ifdef _WIN32
inline constexpr char path_separator = '\\';
// Windows takes either in a path.
inline constexpr std::string_view path_separators = "\\/";
#else
inline constexpr char path_separator = '/';
inline constexpr std::string_view path_separators = "/";
#endif

// `dir` ending in exactly one separator: one is appended when it has none,
// extra ones at the end (of either kind, where the system takes both) are
// folded into one, path_separator. A root ("/", "C:\") stays as it
// is. An empty path stays empty, so file names are taken relative to the
// current directory.
std::string directory_path(std::string_view dir);

}  // namespace platform
