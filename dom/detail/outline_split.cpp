#include "dom/detail/outline_split.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <optional>
#include <system_error>
#include <vector>

#include "dom/detail/libxml_support.h"
#include "dom/detail/outline_collector.h"
#include "dom/detail/outline_cuts.h"
#include "dom/detail/outline_piece.h"
#include "dom/detail/outline_serial.h"
#include "platform/file_error.h"
#include "platform/input_file.h"
#include "platform/positioned_read.h"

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
  std::exception_ptr failure;
};

PieceResult read_piece(int fd, const std::string& path, const PieceBounds& bounds, const char* encoding,
                       const std::atomic<bool>& stop) {
  PieceResult result;
  try {
    PieceSource source(fd, bounds, stop);
    const bool whole = parse_outline(&PieceSource::read, &source, path.c_str(), encoding,
                                     [&](const OutlineElement& element) { result.entries.add(element); });
    result.whole = whole && !source.failed() && source.complete();
    result.line_ends = source.line_ends();
  } catch (...) {
    result.failure = std::current_exception();
  }
  return result;
}

struct Plan {
  ListShape shape;
  std::vector<PieceBounds> pieces;
};

// How the file is cut, or nullopt when it cannot be.
std::optional<Plan> plan_of(int fd, std::uint64_t size, const SplitLimits& limits) {
  if (limits.threads < 2 || size < limits.least_file_bytes) return std::nullopt;
  const std::uint64_t count =
      std::min<std::uint64_t>(limits.most_pieces, size / std::max<std::size_t>(limits.least_piece_bytes, 1));
  if (count < 2) return std::nullopt;
  std::string head(static_cast<std::size_t>(std::min<std::uint64_t>(head_size, size)), '\0');
  if (platform::read_at(fd, head.data(), head.size(), 0) != static_cast<long>(head.size())) return std::nullopt;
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
  plan.pieces.push_back({0, cuts.front(), "", end_tag});
  for (std::size_t i = 0; i < cuts.size(); ++i) {
    const bool last = i + 1 == cuts.size();
    plan.pieces.push_back({cuts[i], last ? std::nullopt : std::optional<std::uint64_t>(cuts[i + 1]), start_tag,
                           last ? "" : end_tag});
  }
  return plan;
}

// The pieces in the making. Threads take them in order; a piece is taken
// only while fewer than `window` pieces are read and not yet handed over, so
// that the entries waiting for the calling thread stay few whatever the
// file's size.
class PieceQueue {
 public:
  PieceQueue(std::size_t count, std::size_t window) : results_(count), window_(window) {}

  // The next piece to read, waiting while the window is full; nullopt when
  // none is left or the reading stops.
  std::optional<std::size_t> take() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return stopped() || next_ == results_.size() || next_ < handed_ + window_; });
    if (stopped() || next_ == results_.size()) return std::nullopt;
    return next_++;
  }

  void finish(std::size_t piece, PieceResult result) {
    {
      std::lock_guard lock(mutex_);
      // The others need not go on: the file is then read on one thread.
      if (!result.whole) stop_.store(true, std::memory_order_relaxed);
      results_[piece] = std::move(result);
    }
    changed_.notify_all();
  }

  // Waits for the piece, the next to be handed over; a piece that no thread
  // will read comes back not whole.
  PieceResult wait_for(std::size_t piece) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return results_[piece] || (stopped() && piece >= next_); });
    PieceResult result = results_[piece] ? std::move(*results_[piece]) : PieceResult{};
    results_[piece].reset();
    ++handed_;
    lock.unlock();
    changed_.notify_all();
    return result;
  }

  void stop() {
    {
      std::lock_guard lock(mutex_);
      stop_.store(true, std::memory_order_relaxed);
    }
    changed_.notify_all();
  }

  const std::atomic<bool>& stop_flag() const { return stop_; }

 private:
  bool stopped() const { return stop_.load(std::memory_order_relaxed); }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::optional<PieceResult>> results_;
  std::size_t window_;
  std::size_t next_ = 0;
  std::size_t handed_ = 0;
  std::atomic<bool> stop_{false};
};

// The threads reading pieces; leaving, it stops them and waits for them.
struct PieceThreads {
  PieceQueue& queue;
  std::vector<std::thread> threads;

  ~PieceThreads() {
    queue.stop();
    for (auto& thread : threads) thread.join();
  }
};

}  // namespace

SplitRead read_outline_split(const std::string& path, const std::function<void(const OutlineElement&)>& use,
                             const SplitLimits& limits) {
  return read_outline_split(platform::InputFile::open(path), use, limits);
}

SplitRead read_outline_split(const platform::InputFile& file, const std::function<void(const OutlineElement&)>& use,
                             const SplitLimits& limits) {
  if (!file.is_open()) return {false, 1};  // Document::load says why
  const std::string& path = file.path();
  const std::uint64_t size = file.opened_as().size;
  const std::optional<Plan> plan = plan_of(file.fd(), size, limits);
  if (!plan) return {read_outline_serial(file, use), 1};
  const std::vector<PieceBounds>& pieces = plan->pieces;
  const char* later_encoding = plan->shape.piece_encoding.empty() ? nullptr : plan->shape.piece_encoding.c_str();
  const int fd = file.fd();

  prepare_libxml();
  std::size_t handed_over = 0;
  bool all_whole = true;
  {
    const std::size_t thread_count = std::min(limits.threads, pieces.size());
    PieceQueue queue(pieces.size(), thread_count + 2);
    PieceThreads threads{queue, {}};
    auto read_pieces = [&] {
      while (std::optional<std::size_t> piece = queue.take()) {
        const char* encoding = *piece == 0 ? nullptr : later_encoding;
        queue.finish(*piece, read_piece(fd, path, pieces[*piece], encoding, queue.stop_flag()));
      }
    };
    try {
      for (std::size_t i = 0; i < thread_count; ++i) threads.threads.emplace_back(read_pieces);
    } catch (const std::system_error&) {
      if (threads.threads.empty()) all_whole = false;  // no thread to be had: the one-thread read
    }
    std::uint64_t line_offset = 0;
    for (std::size_t i = 0; i < pieces.size() && all_whole; ++i) {
      PieceResult result = queue.wait_for(i);
      if (result.failure) std::rethrow_exception(result.failure);
      if (!result.whole) {
        all_whole = false;
        break;
      }
      result.entries.hand_over(static_cast<int>(line_offset), use);
      handed_over += result.entries.size();
      line_offset += result.line_ends;
    }
  }
  if (all_whole) return {true, pieces.size()};

  // The pieces handed over are the file's first entries exactly; the read
  // on one thread goes on after them.
  std::size_t seen = 0;
  const bool whole = read_outline_serial(file, [&](const OutlineElement& element) {
    if (seen++ >= handed_over) use(element);
  });
  return {whole, 1};
}

}  // namespace dom
