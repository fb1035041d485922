#pragma once
// What the programs say of a file that failed to load into a Document: the
// skeleton's own message box, and the cause that every message about such a
// file gives.

#include <string>

#include "dom/document.h"
#include "platform/diagnostic.h"

namespace skeleton {

// Why `path` failed to load: the parser's reason for a file that is not
// well-formed; for a file that could not be read, the system's reason alone
// ("No such file or directory"), since the message names the file already.
std::string load_failure_cause(const std::string& path, const dom::ParseError& error);

// The message of a skeleton that failed to load: the text `path` +
// "のロードに失敗しました " + the parse error's code, placed at the parser's
// line and column where it gives them, with load_failure_cause as the cause.
platform::Diagnostic load_failure(const std::string& path, const dom::ParseError& error);

}  // namespace skeleton
