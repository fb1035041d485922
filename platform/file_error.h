#pragma once
// The error of a file that could not be read or written.

#include <stdexcept>
#include <string>

namespace platform {

// A file could not be read or written. what() is "<path>: <action>:
// <reason>" ("a001.html: cannot write: No space left on device").
class FileError : public std::runtime_error {
 public:
  // `reason` is the system's own finding ("it is a directory").
  FileError(const std::string& path, const std::string& action, const std::string& reason);
  // The reason is the system's text for the errno value `error`.
  FileError(const std::string& path, const std::string& action, int error);
  const std::string& path() const { return path_; }
  // What could not be done: "cannot open", "cannot read", "cannot write",
  // "cannot replace".
  const std::string& action() const { return action_; }
  // Why: the system's text for the error, or the system's own finding.
  const std::string& reason() const { return reason_; }
  // The errno value the reason stands for; 0 for a finding of the system's
  // own.
  int error_number() const { return error_number_; }

 private:
  std::string path_;
  std::string action_;
  std::string reason_;
  int error_number_ = 0;
};

// The system's text for an errno value.
std::string error_text(int error);

}  // namespace platform
