#include "skeleton/load_failure.h"

namespace skeleton {

std::string load_failure_cause(const std::string& path, const dom::ParseError& error) {
  // The document layer says of a file it could not read: ACTION "PATH":
  // REASON. What follows the quoted path is the system's reason.
  const std::string quoted = "\"" + path + "\": ";
  const std::size_t at = error.reason.find(quoted);
  if (at != std::string::npos) return error.reason.substr(at + quoted.size());
  return error.reason;
}

platform::Diagnostic load_failure(const std::string& path, const dom::ParseError& error) {
  platform::Diagnostic diagnostic;
  diagnostic.path = path;
  diagnostic.line = error.line > 0 ? error.line : 0;
  diagnostic.column = error.line > 0 && error.linepos > 0 ? error.linepos : 0;
  diagnostic.text = path + "のロードに失敗しました " + std::to_string(error.errorCode);
  diagnostic.cause = load_failure_cause(path, error);
  diagnostic.system_error = error.system_error;
  return diagnostic;
}

}  // namespace skeleton
