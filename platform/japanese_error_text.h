#pragma once
// The system's reasons in Japanese, for the windows, whatever the locale the
// process runs under: the window speaks Japanese throughout.

#include <string>

namespace platform {

// The Japanese text for the errno value `error`: the program's own for the
// reasons a run or a directory list can meet, else the C library's Japanese
// catalogue where a Japanese locale is installed, else a Japanese text that
// gives the number and the system's text.
std::string japanese_error_text(int error);

}  // namespace platform
