#pragma once
// One piece of an entry list read on a thread of its own: the bytes its
// parser reads, and the entries it gathers for the calling thread.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dom/outline.h"

namespace dom {

// A stretch of the file with the markup that makes it a document of its own.
struct PieceBounds {
  std::uint64_t begin = 0;
  std::optional<std::uint64_t> end;  // none: to the end of the file
  std::string prefix;
  std::string suffix;
};

// Hands libxml2 the prefix, the stretch and the suffix. libxml2 asks for
// `read_request` bytes at a time, and where its buffer ends decides how it
// splits a long text into calls and so which line a text node gets: a read
// here never goes past a file offset that is a multiple of read_request, so
// that the buffer ends where it ends when the whole file is read from its
// start. A request of another size fails the piece.
class PieceSource {
 public:
  static constexpr int read_request = 4000;

  PieceSource(int fd, const PieceBounds& bounds, const std::atomic<bool>& stop);

  static int read(void* context, char* buffer, int size);

  // The file could not be read, ended early, grew past the input limit, the
  // read was stopped, or libxml2 asked in another size.
  bool failed() const { return failed_; }
  // Every byte was handed over.
  bool complete() const { return stage_ == Stage::done; }
  // The '\n' bytes of the file handed over.
  std::uint64_t line_ends() const { return line_ends_; }

 private:
  enum class Stage { prefix, file, suffix, done };
  std::size_t give(char* buffer, std::size_t wanted);
  std::size_t give_file(char* buffer, std::size_t wanted, bool first_in_read);
  bool refill();

  int fd_;
  const PieceBounds& bounds_;
  const std::atomic<bool>& stop_;
  Stage stage_ = Stage::prefix;
  std::size_t markup_at_ = 0;     // in the prefix or the suffix
  std::uint64_t file_at_ = 0;     // the file offset of the next byte to hand over
  std::vector<char> block_;
  std::size_t block_at_ = 0;
  std::size_t block_end_ = 0;
  std::uint64_t line_ends_ = 0;
  bool failed_ = false;
};

// The entries of one piece, kept compactly until the calling thread hands
// them over.
class PieceEntries {
 public:
  void add(const OutlineElement& element);
  std::size_t size() const { return entries_.size(); }
  // Calls `use` for each entry in order, its lines and its children's
  // raised by `line_offset`.
  void hand_over(int line_offset, const std::function<void(const OutlineElement&)>& use) const;

 private:
  // A piece's names and texts are fewer bytes than the file's (every
  // reference and every character in Shift_JIS comes out at most half as long
  // again), so 32 bits hold their places.
  struct Entry {
    std::uint32_t name_at, name_size;
    int line;
    std::uint32_t child_count;
  };
  struct Child {
    std::uint32_t name_at, name_size, text_at, text_size;
    int line;
  };
  std::uint32_t keep(std::string_view text);

  std::string bytes_;
  std::vector<Entry> entries_;
  std::vector<Child> children_;
};

}  // namespace dom
