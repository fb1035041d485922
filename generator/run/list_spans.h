#pragma once
// The entry list cut into the bytes of each entry, with a digest of each
// piece: what lets a run after an edit tell which entries stand as the last
// run read them, by their bytes, and read only the others. The pieces are
// the bytes up to the end of the root's start tag (the prolog), then one
// per entry (the white space before it and the entry itself), then the
// rest (the tail): together the whole file.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "dom/outline/root_child_spans.h"
#include "generator/run/byte_digest.h"

namespace generator {

struct ListPiece {
  std::uint64_t size = 0;
  std::uint64_t newlines = 0;  // line feeds among its bytes
  Digest digest{};
  bool operator==(const ListPiece&) const = default;
};

struct ListSpans {
  ListPiece prolog;
  std::vector<ListPiece> entries;
  ListPiece tail;
};

// Cuts and digests the list's bytes as they are read, in pieces of any size.
class ListSpanDigest {
 public:
  void add(std::string_view bytes);
  // The pieces of all the bytes added, or none when the scan does not stand
  // for them (dom::RootChildScanner).
  std::optional<ListSpans> finish();

 private:
  void add_to_piece(std::string_view bytes);
  void end_piece();

  dom::RootChildScanner scanner_;
  std::vector<std::size_t> ends_;
  ByteDigest piece_digest_;
  ListPiece piece_;
  std::uint64_t offset_ = 0;
  bool in_prolog_ = true;
  ListSpans spans_;
};

}  // namespace generator
