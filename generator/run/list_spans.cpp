/*
 * Cuts an entry list into prolog, entries and tail in two passes over the same bytes. The first
 * pass runs on one thread and finds only where each piece ends; the second reads the bytes again
 * from known offsets, so that several threads can digest separate runs of pieces. The piece
 * digests are then folded into one digest for the whole list. A list held in memory goes through
 * the same cutting, so its digest can be compared with that of a list cut from a file.
 */
#include "generator/run/list_spans.h"

#include <algorithm>
#include <string>

#include "dom/outline/root_child_spans.h"
#include "platform/input_file.h"
#include "platform/processors.h"
#include "platform/work_threads.h"

namespace generator {
namespace {

constexpr std::size_t block_size = std::size_t{1} << 20;
// A thread of its own pays for this many bytes of pieces to digest.
constexpr std::uint64_t bytes_per_thread = std::uint64_t{4} << 20;

std::uint64_t newlines_in(std::string_view bytes) {
  return static_cast<std::uint64_t>(std::count(bytes.begin(), bytes.end(), '\n'));
}

// The pieces' sizes, from one scan of the bytes.
std::optional<std::vector<ListPiece>> scan_pieces(const ReadAt& read) {
  dom::RootChildScanner scanner;
  std::vector<std::size_t> ends;
  std::vector<ListPiece> pieces(1);  // the prolog first
  std::string block(block_size, '\0');
  std::uint64_t offset = 0;
  bool in_prolog = true;
  for (;;) {
    const std::size_t got = read(offset, block.data(), block.size());
    if (got == 0) break;
    const std::string_view bytes(block.data(), got);
    scanner.feed(bytes, ends);
    std::size_t at = 0;
    // The last piece in the vector is the one still open, and it may have begun in an earlier
    // block. With 100 bytes read and ends at 30 and 80, it gains 30 bytes, the next piece gets 50,
    // and the last 20 go to the piece left open after the loop.
    const auto end_piece = [&](std::size_t end) {
      pieces.back().size += end - at;
      pieces.emplace_back();
      at = end;
    };
    // The prolog ends with the root's start tag.
    if (in_prolog && scanner.content_begin() > 0) {
      in_prolog = false;
      // The scanner counts from the start of the list, the cut from the start of this block. The
      // prolog must be closed before the ends below, which lie behind it.
      end_piece(static_cast<std::size_t>(scanner.content_begin() - offset));
    }
    for (const std::size_t end : ends) end_piece(end);
    pieces.back().size += got - at;
    offset += got;
    if (offset > platform::max_input_file_bytes) return std::nullopt;
  }
  // Past this check there are at least two pieces, prolog and tail, which cut_list relies on when
  // it takes what lies between them.
  if (!scanner.finished() || in_prolog) return std::nullopt;
  return pieces;
}

// Digests pieces[first, last), which begin at `offset`, and counts their
// line feeds.
void digest_pieces(const ReadAt& read, std::vector<ListPiece>& pieces, std::size_t first, std::size_t last,
                   std::uint64_t offset) {
  // Kept across pieces, so that many small entries share one read.
  std::string block;
  std::size_t held = 0;  // bytes of the block not yet digested
  std::size_t at = 0;
  for (std::size_t i = first; i < last; ++i) {
    ByteDigest digest;
    std::uint64_t left = pieces[i].size;
    while (left > 0) {
      if (held == 0) {
        if (block.empty()) block.resize(block_size);
        held = read(offset, block.data(), block.size());
        at = 0;
        if (held == 0) return;  // cut short: the run finds the list changed
        offset += held;
      }
      const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(left, held));
      const std::string_view bytes(block.data() + at, take);
      digest.add(bytes);
      pieces[i].newlines += newlines_in(bytes);
      at += take;
      held -= take;
      left -= take;
    }
    pieces[i].digest = digest.value();
  }
}

}  // namespace

std::optional<ListSpans> cut_list(const ReadAt& read, unsigned threads) {
  std::optional<std::vector<ListPiece>> pieces = scan_pieces(read);
  if (!pieces) return std::nullopt;
  // Shares of about the same bytes, each a run of whole pieces.
  std::uint64_t total = 0;
  for (const ListPiece& piece : *pieces) total += piece.size;
  const std::uint64_t most = std::max(1u, platform::thread_budget(threads));
  // A list of 10 MiB gives two shares if two threads are allowed; one below 4 MiB stays whole.
  const std::uint64_t shares = std::clamp<std::uint64_t>(total / bytes_per_thread, 1, most);
  std::vector<std::size_t> starts;
  std::vector<std::uint64_t> start_offsets;
  std::uint64_t offset = 0;
  for (std::size_t i = 0; i < pieces->size(); ++i) {
    // A share starts at the first piece at or beyond its threshold. One long piece can pass
    // several thresholds, so there may be fewer shares than planned.
    if (starts.size() < shares && offset >= total / shares * starts.size()) {
      starts.push_back(i);
      start_offsets.push_back(offset);
    }
    offset += (*pieces)[i].size;
  }
  starts.push_back(pieces->size());
  const std::size_t count = starts.size() - 1;
  // Each share writes only to its own pieces, so no lock is needed.
  platform::share_out(count, static_cast<unsigned>(count), [&](std::size_t share) {
    digest_pieces(read, *pieces, starts[share], starts[share + 1], start_offsets[share]);
  });

  ListSpans spans;
  spans.prolog = pieces->front();
  spans.tail = pieces->back();
  spans.entries.assign(pieces->begin() + 1, pieces->end() - 1);
  return spans;
}

Digest digest_of_pieces(const ListSpans& spans) {
  std::string fields;
  fields.reserve(40 * (spans.entries.size() + 2) + 16);
  const auto add_number = [&](std::uint64_t value) {
    // Lowest byte first at a fixed width, whatever the machine's byte order: 258 becomes 2, 1 and
    // six zeros.
    for (std::size_t i = 0; i < sizeof value; ++i) fields += static_cast<char>(value >> (8 * i));
  };
  const auto add = [&](const ListPiece& piece) {
    add_number(piece.size);
    fields.append(reinterpret_cast<const char*>(piece.digest.data()), piece.digest.size());
  };
  fields += "pieces";
  add(spans.prolog);
  add_number(spans.entries.size());
  for (const ListPiece& piece : spans.entries) add(piece);
  add(spans.tail);
  return digest_of(fields);
}

Digest entry_list_digest(std::string_view bytes) {
  const ReadAt read = [bytes](std::uint64_t offset, char* buffer, std::size_t count) -> std::size_t {
    // Zero ends the scan, and keeps substr from throwing on an offset past the end.
    if (offset >= bytes.size()) return 0;
    const std::string_view part = bytes.substr(static_cast<std::size_t>(offset), count);
    std::copy(part.begin(), part.end(), buffer);
    return part.size();
  };
  if (std::optional<ListSpans> spans = cut_list(read)) return digest_of_pieces(*spans);
  return digest_of(bytes);
}

}  // namespace generator
