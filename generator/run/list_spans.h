#pragma once
// The entry list cut into the bytes of each entry, with a digest of each
// piece: what lets a run after an edit tell which entries stand as the last
// run read them, by their bytes, and read only the others. The pieces are
// the bytes up to the end of the root's start tag (the prolog), then one
// per entry (the white space before it and the entry itself), then the
// rest (the tail): together the whole file.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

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

// Reads up to `count` bytes from `offset` into `buffer`, fewer only at the
// end; callable from several threads at once.
using ReadAt = std::function<std::size_t(std::uint64_t offset, char* buffer, std::size_t count)>;

// Cuts the list that `read` gives (dom::RootChildScanner), then digests its
// pieces on up to `threads` threads (0: the processors the process may
// use). None when the scan does not stand for the list. Throws what `read`
// throws.
std::optional<ListSpans> cut_list(const ReadAt& read, unsigned threads = 0);

// The digest of a list that `spans` cut: of its pieces' sizes and digests
// in order, which together stand for every byte of it as one digest of
// them all would.
Digest digest_of_pieces(const ListSpans& spans);

// The digest a run records of the entry list `bytes`: digest_of_pieces
// where the list can be cut, else digest_of the bytes.
Digest entry_list_digest(std::string_view bytes);

}  // namespace generator
