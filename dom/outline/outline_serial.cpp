#include "dom/outline/outline_serial.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <span>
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
  FileSource(const platform::InputFile& file, std::span<const FileRange> ranges)
      : file_(&file), ranges_(ranges), block_(read_block_size) {}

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
  // False at the end of the last range or on failure.
  bool refill() {
    while (!failed_ && range_ < ranges_.size()) {
      const FileRange& range = ranges_[range_];
      const std::uint64_t left = range.size - in_range_;
      if (left == 0) {
        ++range_;
        in_range_ = 0;
        continue;
      }
      std::size_t got = 0;
      try {
        got = file_->read_at(range.offset + in_range_, block_.data(),
                             static_cast<std::size_t>(std::min<std::uint64_t>(block_.size(), left)));
      } catch (const platform::FileError&) {
        failed_ = true;
        return false;
      }
      if (got == 0) {
        // The file ends here: a range meant to reach further is cut short.
        if (range.size != whole_file) failed_ = true;
        range_ = ranges_.size();
        return false;
      }
      in_range_ += got;
      total_ += static_cast<std::uint64_t>(got);
      if (total_ > platform::max_input_file_bytes) {
        failed_ = true;
        return false;
      }
      begin_ = 0;
      end_ = got;
      return true;
    }
    return false;
  }

  const platform::InputFile* file_;
  std::span<const FileRange> ranges_;
  std::vector<char> block_;
  std::size_t range_ = 0;
  std::uint64_t in_range_ = 0;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  std::uint64_t total_ = 0;
  bool failed_ = false;
};

}  // namespace

bool read_outline_serial(const std::string& path, const std::function<void(const OutlineElement&)>& use) {
  return read_outline_serial(platform::InputFile::open(path), use);
}

bool read_outline_serial(const platform::InputFile& file, const std::function<void(const OutlineElement&)>& use) {
  if (!file.is_open()) return false;  // Document::load says why
  const FileRange whole_range{0, whole_file};
  FileSource source(file, std::span<const FileRange>(&whole_range, 1));
  const bool whole = parse_outline(&FileSource::read, &source, file.path().c_str(), nullptr, use);
  return whole && !source.failed();
}

}  // namespace dom

namespace dom {

bool read_outline_ranges(const platform::InputFile& file, std::span<const FileRange> ranges,
                         const std::function<void(const OutlineElement&)>& use) {
  if (!file.is_open()) return false;
  FileSource source(file, ranges);
  const bool whole = parse_outline(&FileSource::read, &source, file.path().c_str(), nullptr, use);
  return whole && !source.failed();
}

}  // namespace dom
