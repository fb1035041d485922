/*
 * Feeds a parser one stretch of a file between made-up markup, and stores the parsed entries for a
 * later replay. read() calls give(), which moves through the stages prefix, file, suffix and done;
 * for file bytes give_file() copies from a block that refill() loads. Once failed_ is set, every
 * later read returns -1. PieceEntries stands apart: add() copies entries in, hand_over() replays
 * them in order.
 */
#include "dom/detail/outline_piece.h"

#include <algorithm>
#include <cstring>

#include "dom/detail/outline_cuts.h"
#include "platform/input_file.h"
#include "platform/positioned_read.h"

namespace dom {

namespace {

constexpr std::size_t block_size = std::size_t{1} << 18;

}  // namespace

// Both bounds and stop are kept as references, so they must outlive the source.
PieceSource::PieceSource(int fd, const PieceBounds& bounds, const std::atomic<bool>& stop)
    : fd_(fd), bounds_(bounds), stop_(stop), file_at_(bounds.begin), block_(block_size) {}

int PieceSource::read(void* context, char* buffer, int size) {
  auto& source = *static_cast<PieceSource*>(context);
  if (size != read_request || source.stop_.load(std::memory_order_relaxed)) source.failed_ = true;
  if (source.failed_) return -1;
  const std::size_t given = source.give(buffer, static_cast<std::size_t>(size));
  return source.failed_ ? -1 : static_cast<int>(given);
}

std::size_t PieceSource::give(char* buffer, std::size_t wanted) {
  std::size_t given = 0;
  while (given < wanted && !failed_) {
    switch (stage_) {
      case Stage::prefix:
      case Stage::suffix: {
        const std::string& markup = stage_ == Stage::prefix ? bounds_.prefix : bounds_.suffix;
        const std::size_t count = std::min(wanted - given, markup.size() - markup_at_);
        std::memcpy(buffer + given, markup.data() + markup_at_, count);
        markup_at_ += count;
        given += count;
        // Empty markup, such as the first piece's prefix, passes its stage without copying, so the
        // read goes on instead of returning 0, the end of input.
        if (markup_at_ == markup.size()) {
          stage_ = stage_ == Stage::prefix ? Stage::file : Stage::done;
          markup_at_ = 0;
        }
        break;
      }
      case Stage::file: {
        const std::size_t count = give_file(buffer + given, wanted - given, given == 0);
        // If refill() has moved the stage on, zero does not end the read: the loop goes on and the
        // suffix joins the same read.
        if (count == 0 && stage_ == Stage::file) return given;  // at a boundary
        given += count;
        break;
      }
      case Stage::done:
        return given;
    }
  }
  return given;
}

// Hands over file bytes up to the next multiple of read_request (or the
// piece's end, where the suffix follows); none when the read already holds
// bytes and the next one would start a new multiple.
std::size_t PieceSource::give_file(char* buffer, std::size_t wanted, bool first_in_read) {
  if (block_at_ == block_end_ && !refill()) return 0;
  if (stage_ != Stage::file) return 0;
  // With begin 10500 and a 6-byte prefix, the first read gives 6 + 1500 bytes and stops at offset
  // 12000; the next starts there and can give a full 4000.
  const std::uint64_t into = file_at_ % read_request;
  if (into == 0 && !first_in_read) return 0;
  const std::size_t to_boundary = static_cast<std::size_t>(read_request - into);
  const std::size_t count = std::min({wanted, to_boundary, block_end_ - block_at_});
  const char* bytes = block_.data() + block_at_;
  std::memcpy(buffer, bytes, count);
  line_ends_ += static_cast<std::uint64_t>(std::count(bytes, bytes + count, '\n'));
  block_at_ += count;
  file_at_ += count;
  if (bounds_.end && file_at_ == *bounds_.end) stage_ = Stage::suffix;
  return count;
}

// False once the stretch has ended (the stage moves on) or on failure.
bool PieceSource::refill() {
  std::size_t wanted = block_.size();
  if (bounds_.end) wanted = static_cast<std::size_t>(std::min<std::uint64_t>(wanted, *bounds_.end - file_at_));
  const long got = wanted == 0 ? 0 : platform::read_at(fd_, block_.data(), wanted, file_at_);
  // With a known end, a short count is a failure; without one it is accepted, and only a count of
  // 0 ends the stretch.
  if (got < 0 || (bounds_.end && static_cast<std::size_t>(got) < wanted)) {
    failed_ = true;  // unreadable, or shorter than when it was opened
    return false;
  }
  if (got == 0) {
    stage_ = Stage::suffix;
    return false;
  }
  if (file_at_ + static_cast<std::uint64_t>(got) > platform::max_input_file_bytes) {
    failed_ = true;
    return false;
  }
  // A block is loaded only when the last one is used up, so file_at_ is the offset of its first
  // byte; give_file() advances it.
  block_at_ = 0;
  block_end_ = static_cast<std::size_t>(got);
  return true;
}

// Returns an offset, not a pointer, because a later append may move the bytes.
std::uint32_t PieceEntries::keep(std::string_view text) {
  const auto at = static_cast<std::uint32_t>(bytes_.size());
  bytes_.append(text);
  return at;
}

void PieceEntries::add(const OutlineElement& element) {
  auto size_of = [](std::size_t size) { return static_cast<std::uint32_t>(size); };
  entries_.push_back({keep(element.name), size_of(element.name.size()), element.line, size_of(element.children.size())});
  for (const OutlineChild& child : element.children) {
    const std::uint32_t name_at = keep(child.name);
    children_.push_back({name_at, size_of(child.name.size()), keep(child.text), size_of(child.text.size()), child.line});
  }
}

void PieceEntries::hand_over(int line_offset, const std::function<void(const OutlineElement&)>& use) const {
  const std::string_view bytes = bytes_;
  std::vector<OutlineChild> children;
  std::size_t next_child = 0;
  for (const Entry& entry : entries_) {
    children.clear();
    for (std::uint32_t i = 0; i < entry.child_count; ++i) {
      const Child& child = children_[next_child++];
      children.push_back({bytes.substr(child.name_at, child.name_size), bytes.substr(child.text_at, child.text_size),
                          child.line + line_offset});
    }
    use(OutlineElement{bytes.substr(entry.name_at, entry.name_size), entry.line + line_offset, children});
  }
}

}  // namespace dom
