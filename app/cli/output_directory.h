#pragma once
// The output directory of folianth-gen, made with its parents when it is
// missing, as documentation builders make theirs.

#include <optional>
#include <string>

#include "platform/diagnostic.h"

namespace folianth_gen {

// Makes `dir` and each missing parent of it; none when `dir` is a directory
// afterwards, else the problem, placed at the directory that could not be
// made.
std::optional<platform::Diagnostic> make_output_directory(const std::string& dir);

}  // namespace folianth_gen
