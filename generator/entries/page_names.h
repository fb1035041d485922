#pragma once
// The names of the files a run writes into the output directory, made and
// read by one rule.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace generator {

// The page of the entry numbered `number` (from 1): "a" + the number with at
// least three digits, zero-padded, + ".html" ("a001.html", "a1000.html").
std::string entry_file_name(std::size_t number);

// The number N of a name that entry_file_name(N) gives; none for every other
// name ("a0100.html", "a000.html", "a01.html"). A number too long for
// size_t comes back as its largest value, above every count.
std::optional<std::size_t> entry_page_number(std::string_view name);

// True for the names of the files a run writes into the output directory:
// "index.html" and the names entry_file_name gives.
bool is_manual_file_name(std::string_view name);

// True when `name` is the name of the page of an entry numbered above
// `entries`.
bool is_page_numbered_above(std::string_view name, std::size_t entries);

}  // namespace generator
