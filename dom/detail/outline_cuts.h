#pragma once
// Where an entry list may be cut into pieces that are parsed on their own:
// what its head says (the root, the name of the entries, the encoding) and
// the places just before a line that opens an entry.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dom {

struct ListShape {
  std::string root_name;         // as the file's bytes spell it
  std::string entry_name;        // the name of the root's first child, likewise
  std::uint64_t first_entry = 0;  // where the first child's start tag begins
  // How the pieces after the first are to be decoded: "" for UTF-8, which
  // the parser reads natively when nothing is declared, else the encoding
  // the file declares.
  std::string piece_encoding;
};

// The shape of a list whose head (its first bytes) opens with an optional
// byte order mark, declaration, comments and instructions, the root's start
// tag and the start tag of its first child; nullopt for anything else
// (UTF-16, encodings in which a byte '\n' or '<' may be part of another
// character, a document type, a head too short to tell).
std::optional<ListShape> read_list_shape(std::string_view head);

// Finds cuts in a file opened for reading, by reading a window at a time.
class CutFinder {
 public:
  CutFinder(int fd, std::uint64_t size, std::string_view entry_name);

  // The first position at or after `from` and before `limit` that holds a
  // '\n' followed by blanks and the start tag of an entry ("\n  <entry",
  // then a blank, '>' or '/'); nullopt when there is none or the file cannot
  // be read.
  std::optional<std::uint64_t> next_cut(std::uint64_t from, std::uint64_t limit);

 private:
  int fd_;
  std::uint64_t size_;
  std::string entry_name_;
  std::string window_;
};

}  // namespace dom
