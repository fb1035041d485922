#pragma once
// The text of a window's message box for a diagnostic: the windows speak
// Japanese whatever the process's locale, the system's reasons included.

#include <string>

#include "platform/diagnostic.h"

namespace app {

// box_text of `diagnostic`, with the system's text for its errno value
// (system_error), wherever it stands, in Japanese.
std::string window_box_text(platform::Diagnostic diagnostic);

// The box for a directory that cannot be listed: the directory, and why,
// from the errno value `error`.
std::string unreadable_directory_text(const std::string& dir, int error);

}  // namespace app
