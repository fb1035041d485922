#pragma once

#include <cstddef>
#include <string>

namespace generator {

// The page of the entry numbered `number` (from 1): "a" + the number with at
// least three digits, zero-padded, + ".html" ("a001.html", "a1000.html").
std::string entry_file_name(std::size_t number);

}  // namespace generator
