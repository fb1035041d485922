#include "dom/detail/outline_serial.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include <unistd.h>

#include "dom/detail/outline_collector.h"
#include "platform/file_descriptor.h"
#include "platform/file_error.h"
#include "platform/input_file.h"

namespace dom {

namespace {

constexpr std::size_t read_block_size = std::size_t{1} << 18;

// Hands libxml2 the file's bytes as Document::load hands it the bytes it
// read: as many as it asks for, fewer only at the end. The parser then meets
// the same pieces and reports the same lines.
class FileSource {
 public:
  explicit FileSource(int fd) : fd_(fd), block_(read_block_size) {}

  bool failed() const { return failed_; }

  static int read(void* context, char* buffer, int size) {
    auto& source = *static_cast<FileSource*>(context);
    std::size_t wanted = size > 0 ? static_cast<std::size_t>(size) : 0;
    std::size_t given = 0;
    while (given < wanted) {
      if (source.begin_ == source.end_ && !source.refill()) break;
      const std::size_t count = std::min(wanted - given, source.end_ - source.begin_);
      std::memcpy(buffer + given, source.block_.data() + source.begin_, count);
      source.begin_ += count;
      given += count;
    }
    if (source.failed_) return -1;
    return static_cast<int>(given);
  }

 private:
  // False at the end of the file or on failure.
  bool refill() {
    if (at_end_ || failed_) return false;
    for (;;) {
      const ssize_t got = ::read(fd_, block_.data(), block_.size());
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        failed_ = true;
        return false;
      }
      if (got == 0) {
        at_end_ = true;
        return false;
      }
      total_ += static_cast<std::uint64_t>(got);
      if (total_ > platform::max_input_file_bytes) {
        failed_ = true;
        return false;
      }
      begin_ = 0;
      end_ = static_cast<std::size_t>(got);
      return true;
    }
  }

  int fd_;
  std::vector<char> block_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  std::uint64_t total_ = 0;
  bool at_end_ = false;
  bool failed_ = false;
};

}  // namespace

bool read_outline_serial(const std::string& path, const std::function<void(const OutlineElement&)>& use) {
  std::optional<platform::FileDescriptor> file;
  try {
    std::uint64_t size = 0;
    file.emplace(platform::open_input_file(path, size));
  } catch (const platform::FileError&) {
    return false;  // Document::load says why
  }
  FileSource source(file->get());
  const bool whole = parse_outline(&FileSource::read, &source, path.c_str(), nullptr, use);
  return whole && !source.failed();
}

}  // namespace dom
