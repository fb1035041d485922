#include "app/cli/cli_messages.h"
#include "app/cli/output_directory.h"

#include <cerrno>

#include "generator/messages.h"
#include "platform/directory_path.h"
#include "platform/file_error.h"
#include "platform/new_directory.h"

namespace folianth_gen {

using platform::is_directory;

std::optional<platform::Diagnostic> make_output_directory(const std::string& dir) {
  if (is_directory(dir)) return std::nullopt;
  // Each prefix that ends before a separator, then the whole: "a/b/c/"
  // makes "a", "a/b", "a/b/c".
  const auto separators = platform::path_separators;
  for (std::size_t end = dir.find_first_of(separators, 1);; end = dir.find_first_of(separators, end + 1)) {
    const std::string part = dir.substr(0, end);
    const bool names_a_directory = !part.empty() && separators.find(part.back()) == std::string_view::npos;
    // Where a path may start with a drive ("C:\"), the drive is no
    // directory to make.
    const bool is_a_drive = separators.size() > 1 && part.size() == 2 && part[1] == ':';
    if (names_a_directory && !is_a_drive) {
      const int error = platform::make_directory(part);
      if (error != 0 && error != EEXIST) return directory_not_made(part, platform::error_text(error));
    }
    if (end == std::string::npos) break;
  }
  if (is_directory(dir)) return std::nullopt;
  // A file of that name stands there.
  return directory_not_made(dir, platform::error_text(EEXIST));
}

}  // namespace folianth_gen
