#include "dom/outline.h"

#include <algorithm>
#include <thread>

#include "dom/detail/outline_split.h"

namespace dom {

namespace {

// More threads than this gain little: the parse of a piece is then no longer
// what takes the time.
constexpr unsigned most_pieces = 8;
// A piece smaller than this costs more in starting a parser and a thread
// than reading it on the one thread saves.
constexpr std::size_t least_piece_bytes = std::size_t{2} << 20;

}  // namespace

bool read_outline(const std::string& path, const std::function<void(const OutlineElement&)>& use) {
  const unsigned pieces = std::clamp(std::thread::hardware_concurrency(), 1u, most_pieces);
  return read_outline_split(path, use, pieces, least_piece_bytes).whole;
}

}  // namespace dom
