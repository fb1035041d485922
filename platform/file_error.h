#pragma once
// The error of a file that could not be read or written.

#include <stdexcept>
#include <string>

namespace platform {

// A file could not be read or written. what() is "<path>: <action>:
// <reason>" ("a001.html: cannot write: No space left on device").
class FileError : public std::runtime_error {
 public:
  FileError(const std::string& path, const std::string& action, const std::string& reason);
  const std::string& path() const { return path_; }
  // What could not be done: "cannot open", "cannot read", "cannot write",
  // "cannot replace".
  const std::string& action() const { return action_; }
  // Why: the system's text for the error, or the system's own finding.
  const std::string& reason() const { return reason_; }

 private:
  std::string path_;
  std::string action_;
  std::string reason_;
};

// The system's text for an errno value.
std::string error_text(int error);

}  // namespace platform
