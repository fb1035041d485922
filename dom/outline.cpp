#include "dom/outline.h"

#include <algorithm>
#include <limits>

#include "dom/detail/outline_split.h"
#include "platform/input_file.h"
#include "platform/processors.h"

namespace dom {

namespace {

// More threads than this gain little: the parsing is then no longer what
// takes the time.
constexpr unsigned most_threads = 8;
// Files smaller than this are read on one thread: starting threads would
// cost more than they save.
constexpr std::size_t least_file_bytes = std::size_t{4} << 20;
// Small enough that the entries of the pieces read ahead of the calling
// thread stay a few megabytes, large enough that starting a parser for each
// costs little.
constexpr std::size_t piece_bytes = std::size_t{256} << 10;

}  // namespace

bool read_outline(const std::string& path, const std::function<void(const OutlineElement&)>& use,
                  unsigned threads) {
  return read_outline(platform::InputFile::open(path), use, threads);
}

bool read_outline(const platform::InputFile& file, const std::function<void(const OutlineElement&)>& use,
                  unsigned threads) {
  SplitLimits limits;
  limits.threads = std::clamp(platform::thread_budget(threads), 1u, most_threads);
  limits.most_pieces = std::numeric_limits<std::size_t>::max();
  limits.least_piece_bytes = piece_bytes;
  limits.least_file_bytes = least_file_bytes;
  return read_outline_split(file, use, limits).whole;
}

}  // namespace dom
