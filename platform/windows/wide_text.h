#pragma once
// Paths and system texts between the program's UTF-8 and the wide characters
// of the Windows calls, so that any name, Japanese folders included, works
// whatever the system code page is.

#include <string>
#include <string_view>

namespace platform::windows {

// UTF-8 to UTF-16, invalid sequences as U+FFFD.
std::wstring wide(std::string_view utf8);
// UTF-16 to UTF-8.
std::string narrow(std::wstring_view utf16);

// The system's text for an error code of GetLastError.
std::string system_error_text(unsigned long error);

// The errno value closest to an error code of GetLastError.
int errno_of(unsigned long error);

}  // namespace platform::windows
