/*
 * Builds the message once from path, action and reason, and keeps each part for callers.
 */
#include "platform/file_error.h"

#include <cstring>

namespace platform {

FileError::FileError(const std::string& path, const std::string& action, const std::string& reason)
    : std::runtime_error(path + ": " + action + ": " + reason), path_(path), action_(action), reason_(reason) {}

FileError::FileError(const std::string& path, const std::string& action, int error)
    : FileError(path, action, error_text(error)) {
  // Set in the body because a delegating constructor takes no member initialisers.
  error_number_ = error;
}

std::string error_text(int error) { return std::strerror(error); }

}  // namespace platform
