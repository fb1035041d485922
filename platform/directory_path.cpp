/*
 * Cuts separators off the end, then adds one, so "pages" and "pages//" give the same path.
 */
#include "platform/directory_path.h"

namespace platform {

std::string directory_path(std::string_view dir) {
  if (dir.empty()) return {};
  const std::size_t last = dir.find_last_not_of(path_separators);
  if (last == std::string_view::npos) return std::string(1, path_separator);  // the root
  std::string path(dir.substr(0, last + 1));
  path += path_separator;
  return path;
}

}  // namespace platform
