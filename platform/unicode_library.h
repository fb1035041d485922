#pragma once
// The version of the Unicode library the code page conversion runs on.

#include <string>

namespace platform {

// "ICU " and the version of the library loaded at run time ("72.1"): its
// tables say what each character becomes in code page 932.
std::string unicode_library_version();

}  // namespace platform
