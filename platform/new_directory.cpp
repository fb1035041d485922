/*
 * Asks stat and mkdir about paths, handing failures back as values.
 */
#include "platform/new_directory.h"

#include <cerrno>

#include <sys/stat.h>

namespace platform {

bool is_directory(const std::string& path) {
  struct stat info {};
  // False also when stat itself fails.
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The umask narrows 0777.
int make_directory(const std::string& path) { return ::mkdir(path.c_str(), 0777) == 0 ? 0 : errno; }

}  // namespace platform
