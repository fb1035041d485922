#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace generator {

// The page of the entry numbered `number` (from 1): "a" + the number with at
// least three digits, zero-padded, + ".html" ("a001.html", "a1000.html").
std::string entry_file_name(std::size_t number);

// True for the names of the files a run writes into the output directory:
// "index.html" and the names entry_file_name gives.
bool is_manual_file_name(std::string_view name);

}  // namespace generator
