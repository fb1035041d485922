#include "dom/outline/outline_serial.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "dom/outline/outline_collector.h"
#include "platform/file_error.h"
#include "platform/input_file.h"

namespace dom {

namespace {

constexpr std::size_t read_block_size = std::size_t{1} << 18;

// Hands libxml2 the file's bytes as Document::load hands it the bytes it
// read: as many as it asks for, fewer only at the end. The parser then meets
// the same pieces and reports the same lines. The file is read from its
// first byte by offset, whatever else has read the same open file.
class FileSource {
 public:
  explicit FileSource(const platform::InputFile& file) : file_(&file), block_(read_block_size) {}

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
    std::size_t got = 0;
    try {
      got = file_->read_at(total_, block_.data(), block_.size());
    } catch (const platform::FileError&) {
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
    end_ = got;
    return true;
  }

  const platform::InputFile* file_;
  std::vector<char> block_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  std::uint64_t total_ = 0;
  bool at_end_ = false;
  bool failed_ = false;
};

}  // namespace

bool read_outline_serial(const std::string& path, const std::function<void(const OutlineElement&)>& use) {
  return read_outline_serial(platform::InputFile::open(path), use);
}

bool read_outline_serial(const platform::InputFile& file, const std::function<void(const OutlineElement&)>& use) {
  if (!file.is_open()) return false;  // Document::load says why
  FileSource source(file);
  const bool whole = parse_outline(&FileSource::read, &source, file.path().c_str(), nullptr, use);
  return whole && !source.failed();
}

}  // namespace dom
