#include "generator/run/list_spans.h"

#include <algorithm>

namespace generator {

void ListSpanDigest::add_to_piece(std::string_view bytes) {
  piece_digest_.add(bytes);
  piece_.size += bytes.size();
  piece_.newlines += static_cast<std::uint64_t>(std::count(bytes.begin(), bytes.end(), '\n'));
}

void ListSpanDigest::end_piece() {
  piece_.digest = piece_digest_.value();
  if (in_prolog_) {
    spans_.prolog = piece_;
    in_prolog_ = false;
  } else {
    spans_.entries.push_back(piece_);
  }
  piece_ = ListPiece{};
  piece_digest_ = ByteDigest();
}

void ListSpanDigest::add(std::string_view bytes) {
  const std::uint64_t begin = offset_;
  const bool had_content = !in_prolog_ || scanner_.content_begin() > 0;
  scanner_.feed(bytes, ends_);
  offset_ += bytes.size();
  std::size_t at = 0;
  // The prolog ends with the root's start tag, found in these bytes or
  // before them.
  if (in_prolog_ && !had_content && scanner_.content_begin() > 0) {
    const std::size_t end = static_cast<std::size_t>(scanner_.content_begin() - begin);
    add_to_piece(bytes.substr(0, end));
    end_piece();
    at = end;
  }
  for (const std::size_t end : ends_) {
    add_to_piece(bytes.substr(at, end - at));
    end_piece();
    at = end;
  }
  add_to_piece(bytes.substr(at));
}

std::optional<ListSpans> ListSpanDigest::finish() {
  if (!scanner_.finished() || in_prolog_) return std::nullopt;
  piece_.digest = piece_digest_.value();
  spans_.tail = piece_;
  return std::move(spans_);
}

}  // namespace generator
