#pragma once
// read_outline on several threads, each parsing pieces of the file.

#include <cstddef>
#include <functional>
#include <string>

#include "dom/outline.h"

namespace dom {

struct SplitLimits {
  std::size_t threads = 1;            // parsing at once
  std::size_t most_pieces = 1;        // the file is cut into at most this many pieces
  std::size_t least_piece_bytes = 1;  // and none of them (but the last) smaller
  std::size_t least_file_bytes = 0;   // smaller files are read on one thread
};

struct SplitRead {
  bool whole = false;      // what read_outline returns
  std::size_t pieces = 1;  // how many pieces gave the result; 1 when one parser read the whole file
};

// read_outline, with the file cut into pieces within `limits` when it can be
// cut safely, and read on one thread otherwise. The calls of `use` and the
// result are those of the read on one thread.
SplitRead read_outline_split(const std::string& path, const std::function<void(const OutlineElement&)>& use,
                             const SplitLimits& limits);
SplitRead read_outline_split(const platform::InputFile& file, const std::function<void(const OutlineElement&)>& use,
                             const SplitLimits& limits);

}  // namespace dom
