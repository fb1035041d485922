#pragma once
// The version of the XML parser the layer runs on, as loaded.

#include <string>

namespace dom {

// "libxml2 " and the version of the library loaded at run time ("21009"):
// another parser may read the same file otherwise.
std::string parser_library_version();

}  // namespace dom
