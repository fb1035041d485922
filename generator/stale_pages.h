#pragma once
// Pages an earlier, larger run left in an output directory: the entry pages
// numbered beyond the last entry of this run, which no link of this run's
// manual reaches.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace generator {

// The names of the regular files in `dir` named as a run names the page of
// entry N ("a" + N written with at least three digits, zero-padded, +
// ".html": "a001.html", "a1000.html") with N above `entries`, in the order
// of N. Nothing else is listed: not "a0100.html" (no run writes that name),
// not a directory of such a name. Throws std::filesystem::filesystem_error
// when `dir` cannot be listed.
std::vector<std::string> stale_pages(const std::filesystem::path& dir, std::size_t entries);

}  // namespace generator
