#include "dom/detail/outline_split.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <future>
#include <optional>
#include <system_error>
#include <vector>

#include "dom/detail/libxml_support.h"
#include "dom/detail/outline_collector.h"
#include "dom/detail/outline_cuts.h"
#include "dom/detail/outline_piece.h"
#include "dom/detail/outline_serial.h"
#include "platform/file_descriptor.h"
#include "platform/file_error.h"
#include "platform/input_file.h"

// Why the pieces together read as the whole file does. The file is
// P S C E M: the prolog, the root's start tag, its content, its end tag and
// what follows. Piece 0 is the file up to the first cut followed by a made-up
// end tag of the root; a later piece is a made-up start tag of the root, the
// file's bytes up to the next cut, and a made-up end tag, except the last,
// which runs to the file's end. Each piece must parse as a well-formed
// document without a document type. A well-formed piece 0 is then P S C0 with
// C0 balanced content, since the end tag closes the root and nothing else can
// be left open; a middle piece's bytes are balanced content Ck; the last
// piece's are Cn E M. So the file is P S C0 C1 ... Cn E M, itself
// well-formed, and its content is the concatenation of the pieces' contents.
// Content parses alike wherever it stands when no document type declares
// anything and no namespace or xml:space is in force (the outline refuses
// those in piece 0), so every event of the file's parse is an event of one
// piece's. The text at a cut is directly under the root in both pieces: white
// space, dropped, or refused. Lines: the made-up start tag holds no line end,
// and libxml2 counts a line at each byte '\n' (a "\r\n" at its '\n', a lone
// '\r' not at all), so a piece's lines are the file's less the '\n' bytes
// before the piece. A wrong cut leaves an element open at a piece's end or
// closes one that is not open, and the piece fails.

namespace dom {

namespace {

constexpr std::size_t head_size = std::size_t{1} << 16;

struct PieceResult {
  bool whole = false;
  PieceEntries entries;
  std::uint64_t line_ends = 0;
};

PieceResult read_piece(int fd, const std::string& path, const PieceBounds& bounds, const char* encoding,
                       std::atomic<bool>& stop) {
  PieceResult result;
  PieceSource source(fd, bounds, stop);
  const bool whole = parse_outline(&PieceSource::read, &source, path.c_str(), encoding,
                                   [&](const OutlineElement& element) { result.entries.add(element); });
  result.whole = whole && !source.failed() && source.complete();
  result.line_ends = source.line_ends();
  // The others need not go on: the file is then read again on one thread.
  if (!result.whole) stop.store(true, std::memory_order_relaxed);
  return result;
}

struct Plan {
  ListShape shape;
  std::vector<PieceBounds> pieces;
};

// How the file is cut, or nullopt when it cannot be.
std::optional<Plan> plan_of(int fd, std::uint64_t size, std::size_t most_pieces, std::size_t least_piece_bytes) {
  const std::uint64_t count =
      std::min<std::uint64_t>(most_pieces, size / std::max<std::size_t>(least_piece_bytes, 1));
  if (count < 2) return std::nullopt;
  std::string head(static_cast<std::size_t>(std::min<std::uint64_t>(head_size, size)), '\0');
  if (read_at(fd, head.data(), head.size(), 0) != static_cast<long>(head.size())) return std::nullopt;
  const std::optional<ListShape> shape = read_list_shape(head);
  if (!shape) return std::nullopt;

  std::vector<std::uint64_t> cuts;
  CutFinder finder(fd, size, shape->entry_name);
  for (std::uint64_t i = 1; i < count; ++i) {
    const std::uint64_t nominal = size / count * i;
    const std::uint64_t from = std::max(nominal, (cuts.empty() ? shape->first_entry : cuts.back()) + 1);
    if (std::optional<std::uint64_t> cut = finder.next_cut(from, size / count * (i + 1))) cuts.push_back(*cut);
  }
  if (cuts.empty()) return std::nullopt;

  const std::string start_tag = "<" + shape->root_name + ">";
  const std::string end_tag = "</" + shape->root_name + ">";
  Plan plan{*shape, {}};
  std::vector<PieceBounds>& pieces = plan.pieces;
  pieces.push_back({0, cuts.front(), "", end_tag});
  for (std::size_t i = 0; i < cuts.size(); ++i) {
    const bool last = i + 1 == cuts.size();
    pieces.push_back({cuts[i], last ? std::nullopt : std::optional<std::uint64_t>(cuts[i + 1]), start_tag,
                      last ? "" : end_tag});
  }
  return plan;
}

// The threads reading pieces; leaving, it stops them and waits for them.
struct PieceThreads {
  std::atomic<bool> stop{false};
  std::vector<std::future<PieceResult>> results;

  ~PieceThreads() {
    stop.store(true, std::memory_order_relaxed);
    for (auto& result : results) {
      if (result.valid()) result.wait();
    }
  }
};

}  // namespace

SplitRead read_outline_split(const std::string& path, const std::function<void(const OutlineElement&)>& use,
                             std::size_t most_pieces, std::size_t least_piece_bytes) {
  std::optional<platform::FileDescriptor> file;
  std::uint64_t size = 0;
  try {
    file.emplace(platform::open_input_file(path, size));
  } catch (const platform::FileError&) {
    return {false, 1};  // Document::load says why
  }
  const std::optional<Plan> plan = plan_of(file->get(), size, most_pieces, least_piece_bytes);
  if (!plan) return {read_outline_serial(path, use), 1};
  const std::vector<PieceBounds>& pieces = plan->pieces;
  const char* later_encoding = plan->shape.piece_encoding.empty() ? nullptr : plan->shape.piece_encoding.c_str();

  prepare_libxml();
  const int fd = file->get();

  std::size_t handed_over = 0;
  bool all_whole = true;
  {
    PieceThreads threads;
    try {
      for (std::size_t i = 1; i < pieces.size(); ++i) {
        threads.results.push_back(std::async(std::launch::async, read_piece, fd, std::cref(path),
                                             std::cref(pieces[i]), later_encoding, std::ref(threads.stop)));
      }
    } catch (const std::system_error&) {
      all_whole = false;  // no thread to be had: the one-thread read
    }
    if (all_whole) {
      std::uint64_t line_offset = 0;
      for (std::size_t i = 0; i < pieces.size(); ++i) {
        PieceResult result = i == 0 ? read_piece(fd, path, pieces[0], nullptr, threads.stop)
                                    : threads.results[i - 1].get();
        if (!result.whole) {
          all_whole = false;
          break;
        }
        result.entries.hand_over(static_cast<int>(line_offset), use);
        handed_over += result.entries.size();
        line_offset += result.line_ends;
      }
    }
  }
  if (all_whole) return {true, pieces.size()};

  // The pieces handed over are the file's first entries exactly; the read
  // on one thread goes on after them.
  std::size_t seen = 0;
  const bool whole = read_outline_serial(path, [&](const OutlineElement& element) {
    if (seen++ >= handed_over) use(element);
  });
  return {whole, 1};
}

}  // namespace dom
