#pragma once
// read_outline on several threads, each parsing a piece of the file.

#include <cstddef>
#include <functional>
#include <string>

#include "dom/outline.h"

namespace dom {

struct SplitRead {
  bool whole = false;       // what read_outline returns
  std::size_t pieces = 1;   // how many pieces gave the result; 1 when one parser read the whole file
};

// read_outline, with the file cut into at most `most_pieces` pieces of at
// least `least_piece_bytes` each when it can be cut safely, and read on one
// thread otherwise. The calls of `use` and the result are those of the read
// on one thread.
SplitRead read_outline_split(const std::string& path, const std::function<void(const OutlineElement&)>& use,
                             std::size_t most_pieces, std::size_t least_piece_bytes);

}  // namespace dom
