#include "app/cli/output_directory.h"

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

#include "generator/messages.h"

namespace folianth_gen {
namespace {

bool is_directory(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

std::optional<platform::Diagnostic> make_output_directory(const std::string& dir) {
  if (is_directory(dir)) return std::nullopt;
  // Each prefix that ends before a separator, then the whole: "a/b/c/"
  // makes "a", "a/b", "a/b/c".
  for (std::size_t end = dir.find('/', 1);; end = dir.find('/', end + 1)) {
    const std::string part = dir.substr(0, end);
    if (!part.empty() && part.back() != '/' && ::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST)
      return generator::directory_not_made(part, std::strerror(errno));
    if (end == std::string::npos) break;
  }
  if (is_directory(dir)) return std::nullopt;
  // A file of that name stands there.
  return generator::directory_not_made(dir, std::strerror(EEXIST));
}

}  // namespace folianth_gen
