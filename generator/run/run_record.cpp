// The run record: its digest, the stamps of the written files, and the
// record's file: a line naming its format, then, in binary, numbers
// little-endian of a fixed width and texts as a 32-bit length and their
// bytes (any bytes):
//
//   "folianth-run 6\n"
//   program version, options                         texts
//   inputs: count (32), then name, size (64), digest
//   entries (64)
//   warnings: count (32), then line, column (32 each), path, text, cause
//   list (1 byte: 0 or 1); with 1: prolog size, prolog digest, tail size,
//     tail digest, then per entry: size (64), digest, line in piece (32),
//     needs record (0 or 1), title
//   files: count (64), then size, mtime, ctime (64 each, times in
//     nanoseconds since the epoch), inode (64), settled (0 or 1),
//     made-from digest, name
//   the digest of every byte above
//
// Digests are SHA-256, 32 bytes.

#include "generator/run/run_record.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <chrono>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <thread>
#include <type_traits>

#include "platform/directory_files.h"
#include "platform/file_error.h"
#include "platform/input_file.h"
#include "platform/processors.h"
#include "platform/text_file.h"
#include "platform/work_threads.h"

namespace generator {
namespace {

// ---- files ----

// Stats `name` in `dir` into `stamp`; false when it is missing or not a
// regular file.
bool stat_into(const platform::OpenDirectory& dir, FileStamp& stamp) {
  const std::optional<platform::FileStatus> status = dir.regular_file(stamp.name);
  if (!status) return false;
  stamp.size = status->size;
  stamp.mtime_ns = status->modified_ns;
  stamp.ctime_ns = status->changed_ns;
  stamp.inode = status->file_id;
  return true;
}

// Stats are cheap; threads pay only over many files, where each thread
// takes a share of the names and all finish in a fraction of the time.
constexpr std::size_t files_per_thread = 4096;
constexpr unsigned most_stat_threads = 8;

unsigned stat_threads(std::size_t files) {
  return static_cast<unsigned>(
      std::clamp<std::size_t>(files / files_per_thread, 1, std::min(platform::usable_processors(), most_stat_threads)));
}

// Thrown by a stat that finds no regular file: the stamps are then not taken.
struct NotAFile {};

// Every change of a file moves its change time to the clock's present,
// also one that sets the modification time to any other (a page copied
// with its times, or from a machine whose clock is ahead).
std::int64_t last_change(const FileStamp& stamp) { return stamp.ctime_ns; }

// ---- the record's bytes ----

constexpr std::string_view format_line = "folianth-run 6\n";

bool is_plain_name(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

// Numbers little-endian of a fixed width, texts as their length and bytes.
class RecordWriter {
 public:
  explicit RecordWriter(std::size_t expected) { out_.reserve(expected); }
  void bytes(std::string_view bytes) { out_.append(bytes); }
  template <typename Number>
  void number(Number value) {
    static_assert(std::is_integral_v<Number>);
    char bytes[sizeof(Number)];
    auto bits = static_cast<std::make_unsigned_t<Number>>(value);
    for (std::size_t i = 0; i < sizeof(Number); ++i) bytes[i] = static_cast<char>(bits >> (8 * i));
    out_.append(bytes, sizeof bytes);
  }
  void flag(bool value) { out_ += value ? '\1' : '\0'; }
  void digest(const Digest& value) { out_.append(reinterpret_cast<const char*>(value.data()), value.size()); }
  void text(std::string_view text) {
    if (text.size() > std::numeric_limits<std::uint32_t>::max()) throw std::invalid_argument("run record: text too long");
    number(static_cast<std::uint32_t>(text.size()));
    out_.append(text);
  }
  std::string& out() { return out_; }

 private:
  std::string out_;
};

// Reads what RecordWriter wrote; any read past the end, and any value out
// of its range, fails.
class RecordReader {
 public:
  explicit RecordReader(std::string_view bytes) : rest_(bytes) {}
  bool at_end() const { return rest_.empty(); }
  // Whether `count` items of at least `size` bytes each can follow: a
  // count beyond that is garbled, and makes no room.
  bool can_hold(std::uint64_t count, std::size_t size) const { return count <= rest_.size() / size; }

  template <typename Number>
  bool number(Number& out) {
    static_assert(std::is_integral_v<Number>);
    if (rest_.size() < sizeof(Number)) return false;
    std::make_unsigned_t<Number> bits = 0;
    for (std::size_t i = 0; i < sizeof(Number); ++i)
      bits |= static_cast<std::make_unsigned_t<Number>>(static_cast<unsigned char>(rest_[i])) << (8 * i);
    out = static_cast<Number>(bits);
    rest_.remove_prefix(sizeof(Number));
    return true;
  }
  bool size(std::size_t& out) {
    std::uint64_t value = 0;
    if (!number(value) || value > std::numeric_limits<std::size_t>::max()) return false;
    out = static_cast<std::size_t>(value);
    return true;
  }
  bool flag(bool& out) {
    if (rest_.empty() || static_cast<unsigned char>(rest_[0]) > 1) return false;
    out = rest_[0] == 1;
    rest_.remove_prefix(1);
    return true;
  }
  bool digest(Digest& out) {
    if (rest_.size() < out.size()) return false;
    std::memcpy(out.data(), rest_.data(), out.size());
    rest_.remove_prefix(out.size());
    return true;
  }
  bool text(std::string& out) {
    std::uint32_t length = 0;
    if (!number(length) || rest_.size() < length) return false;
    out.assign(rest_.substr(0, length));
    rest_.remove_prefix(length);
    return true;
  }

 private:
  std::string_view rest_;
};

// The fewest bytes each item takes, which bounds the counts.
constexpr std::size_t input_bytes = 4 + 8 + sizeof(Digest);
constexpr std::size_t warning_bytes = 4 + 4 + 3 * 4;
constexpr std::size_t entry_bytes = 8 + sizeof(Digest) + 4 + 1 + 4;
constexpr std::size_t file_bytes = 8 + 8 + 8 + 8 + 1 + sizeof(Digest) + 4;

std::string record_bytes(const RunRecord& record) {
  std::size_t expected = 4096 + (file_bytes + 16) * record.files.size() + 256 * record.warnings.size();
  if (record.list) expected += (entry_bytes + 16) * record.list->entries.size();
  RecordWriter out(expected);
  out.bytes(format_line);
  out.text(record.inputs.program_version);
  out.text(record.inputs.options);
  out.number(static_cast<std::uint32_t>(record.inputs.files.size()));
  for (const auto& input : record.inputs.files) {
    out.text(input.name);
    out.number(input.size);
    out.digest(input.digest);
  }
  out.number(static_cast<std::uint64_t>(record.entries));
  out.number(static_cast<std::uint32_t>(record.warnings.size()));
  for (const auto& warning : record.warnings) {
    out.number(static_cast<std::int32_t>(warning.line));
    out.number(static_cast<std::int32_t>(warning.column));
    out.text(warning.path);
    out.text(warning.text);
    out.text(warning.cause);
  }
  out.flag(record.list.has_value());
  if (record.list) {
    if (record.list->entries.size() != record.entries) throw std::invalid_argument("run record: entries miscounted");
    out.number(record.list->prolog_size);
    out.digest(record.list->prolog_digest);
    out.number(record.list->tail_size);
    out.digest(record.list->tail_digest);
    for (const RecordedEntry& entry : record.list->entries) {
      out.number(entry.size);
      out.digest(entry.digest);
      out.number(static_cast<std::int32_t>(entry.line_in_piece));
      out.flag(entry.needs_record);
      out.text(entry.title);
    }
  }
  out.number(static_cast<std::uint64_t>(record.files.size()));
  for (const auto& file : record.files) {
    if (!is_plain_name(file.name)) throw std::invalid_argument("run record: not a plain file name: " + file.name);
    out.number(file.size);
    out.number(file.mtime_ns);
    out.number(file.ctime_ns);
    out.number(file.inode);
    out.flag(file.settled);
    out.digest(file.made_from);
    out.text(file.name);
  }
  out.digest(digest_of(out.out()));
  return std::move(out.out());
}

std::optional<RunRecord> parse_record(std::string_view bytes) {
  // The last bytes are the digest of all before them.
  if (bytes.size() < format_line.size() + sizeof(Digest)) return std::nullopt;
  const std::string_view body = bytes.substr(0, bytes.size() - sizeof(Digest));
  Digest vouched{};
  std::memcpy(vouched.data(), bytes.data() + body.size(), vouched.size());
  if (!body.starts_with(format_line) || digest_of(body) != vouched) return std::nullopt;

  RecordReader in(body.substr(format_line.size()));
  RunRecord record;
  std::uint32_t inputs = 0;
  if (!in.text(record.inputs.program_version) || !in.text(record.inputs.options) || !in.number(inputs) ||
      !in.can_hold(inputs, input_bytes))
    return std::nullopt;
  record.inputs.files.resize(inputs);
  for (InputDigest& input : record.inputs.files) {
    if (!in.text(input.name) || !in.number(input.size) || !in.digest(input.digest)) return std::nullopt;
  }
  std::uint32_t warnings = 0;
  if (!in.size(record.entries) || !in.number(warnings) || !in.can_hold(warnings, warning_bytes)) return std::nullopt;
  record.warnings.resize(warnings);
  for (platform::Diagnostic& warning : record.warnings) {
    warning.severity = platform::Severity::warning;
    std::int32_t line = 0;
    std::int32_t column = 0;
    if (!in.number(line) || !in.number(column) || !in.text(warning.path) || !in.text(warning.text) ||
        !in.text(warning.cause))
      return std::nullopt;
    warning.line = line;
    warning.column = column;
  }
  bool has_list = false;
  if (!in.flag(has_list)) return std::nullopt;
  if (has_list) {
    RecordedList& list = record.list.emplace();
    if (!in.number(list.prolog_size) || !in.digest(list.prolog_digest) || !in.number(list.tail_size) ||
        !in.digest(list.tail_digest) || !in.can_hold(record.entries, entry_bytes))
      return std::nullopt;
    list.entries.resize(record.entries);
    for (RecordedEntry& entry : list.entries) {
      std::int32_t line = 0;
      if (!in.number(entry.size) || !in.digest(entry.digest) || !in.number(line) || !in.flag(entry.needs_record) ||
          !in.text(entry.title))
        return std::nullopt;
      entry.line_in_piece = line;
    }
  }
  std::size_t files = 0;
  if (!in.size(files) || !in.can_hold(files, file_bytes)) return std::nullopt;
  record.files.resize(files);
  for (FileStamp& file : record.files) {
    if (!in.number(file.size) || !in.number(file.mtime_ns) || !in.number(file.ctime_ns) || !in.number(file.inode) ||
        !in.flag(file.settled) || !in.digest(file.made_from) || !in.text(file.name) || !is_plain_name(file.name))
      return std::nullopt;
  }
  if (!in.at_end()) return std::nullopt;
  return record;
}

}  // namespace

std::optional<std::vector<InputDigest>> digest_inputs(const RunFiles& files, std::optional<ListSpans>* list_spans) {
  std::vector<InputDigest> inputs;
  std::size_t index = 0;
  if (list_spans) list_spans->reset();
  for (const platform::InputFile* file : {&files.list, &files.index_skeleton, &files.content_skeleton}) {
    InputDigest& input = inputs.emplace_back();
    input.name = run_input_names[index++];
    try {
      // The list is cut into its entries' pieces on the one read that
      // digests it; only a list that cannot be cut is read again whole.
      if (file == &files.list) {
        std::optional<ListSpans> spans = cut_list(
            [file](std::uint64_t offset, char* buffer, std::size_t count) { return file->read_at(offset, buffer, count); });
        if (spans) {
          input.size = spans->prolog.size + spans->tail.size;
          for (const ListPiece& piece : spans->entries) input.size += piece.size;
          input.digest = digest_of_pieces(*spans);
          if (list_spans) *list_spans = std::move(spans);
          continue;
        }
      }
      ByteDigest digest;
      file->read_in_pieces([&](std::string_view piece) {
        digest.add(piece);
        input.size += piece.size();
      });
      input.digest = digest.value();
    } catch (const platform::FileError&) {
      return std::nullopt;  // the run itself says what is wrong with it
    }
  }
  return inputs;
}

std::optional<std::vector<FileStamp>> stamp_files(const std::string& dir, const std::vector<std::string>& names) {
  const platform::OpenDirectory directory(dir);
  if (!directory.is_open()) return std::nullopt;
  std::vector<FileStamp> stamps(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) stamps[i].name = names[i];
  std::int64_t stamped_at = platform::file_clock_now();
  try {
    platform::share_out(stamps.size(), stat_threads(stamps.size()), [&](std::size_t i) {
      if (!stat_into(directory, stamps[i])) throw NotAFile{};
    });
  } catch (const NotAFile&) {
    return std::nullopt;
  }

  // A file changed in the tick in which it was stamped could change again
  // in that tick and keep its stamp: once the tick is over, it is stamped
  // again. A few milliseconds at most, unless the file keeps changing.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
  std::vector<std::size_t> unsettled;
  for (std::size_t i = 0; i < stamps.size(); ++i) {
    if (last_change(stamps[i]) >= stamped_at) unsettled.push_back(i);
  }
  while (!unsettled.empty() && std::chrono::steady_clock::now() < give_up) {
    std::int64_t latest = 0;
    for (const std::size_t i : unsettled) latest = std::max(latest, last_change(stamps[i]));
    while (platform::file_clock_now() <= latest && std::chrono::steady_clock::now() < give_up)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    stamped_at = platform::file_clock_now();
    std::vector<std::size_t> still;
    for (const std::size_t i : unsettled) {
      if (!stat_into(directory, stamps[i])) return std::nullopt;
      if (last_change(stamps[i]) >= stamped_at) still.push_back(i);
    }
    unsettled = std::move(still);
  }
  for (const std::size_t i : unsettled) stamps[i].settled = false;
  return stamps;
}

std::uint64_t most_record_bytes(std::uint64_t input_bytes) {
  // A page's stamp and its entry's piece are some 150 bytes and the title
  // for an entry of 8 bytes or more, a warning some 200 bytes and what it
  // quotes, for an entry or a reference of a few bytes: 64 bytes of record
  // for every byte of input is more than a run writes. A record larger
  // only costs a full run.
  constexpr std::uint64_t bytes_per_input_byte = 64;
  constexpr std::uint64_t fixed_bytes = std::uint64_t{1} << 20;
  return fixed_bytes + bytes_per_input_byte * input_bytes;
}

std::optional<RunRecord> load_run_record(const std::string& out_dir, std::uint64_t most_bytes) {
  std::string text;
  try {
    const platform::InputFile file = platform::InputFile::open(out_dir + std::string(run_record_name));
    if (!file.is_open() || file.opened_as().size > most_bytes) return std::nullopt;
    text = file.read_all();
  } catch (const platform::FileError&) {
    return std::nullopt;  // not a file the record can be
  }
  if (text.size() > most_bytes) return std::nullopt;
  return parse_record(text);
}

void save_run_record(const std::string& out_dir, const RunRecord& record) {
  platform::write_file_atomically(out_dir + std::string(run_record_name), record_bytes(record));
}

std::vector<char> standing_files(const RunRecord& record, const std::string& out_dir) {
  const std::size_t count = record.files.size();
  std::vector<char> standing(count, 0);
  const platform::OpenDirectory directory(out_dir);
  if (directory.is_open()) {
    platform::share_out(count, stat_threads(count), [&](std::size_t i) {
      const FileStamp& recorded = record.files[i];
      FileStamp now{recorded.name};
      standing[i] = recorded.settled && stat_into(directory, now) && now.size == recorded.size &&
                    now.mtime_ns == recorded.mtime_ns && now.ctime_ns == recorded.ctime_ns &&
                    now.inode == recorded.inode;
    });
  }
  return standing;
}

std::vector<std::string> changed_files(const RunRecord& record, const std::string& out_dir) {
  const std::vector<char> standing = standing_files(record, out_dir);
  std::vector<std::string> names;
  for (std::size_t i = 0; i < standing.size(); ++i) {
    if (!standing[i]) names.push_back(record.files[i].name);
  }
  return names;
}

bool run_is_current(const RunRecord& record, const RunInputs& inputs, const std::string& out_dir) {
  return record.inputs == inputs && changed_files(record, out_dir).empty();
}

bool built_alike(const RunInputs& a, const RunInputs& b) {
  if (a.program_version != b.program_version || a.options != b.options || a.files.size() != b.files.size())
    return false;
  for (std::size_t i = 0; i < a.files.size(); ++i) {
    if (a.files[i].name != b.files[i].name) return false;
    if (a.files[i].name != run_input_names.front() && a.files[i] != b.files[i]) return false;
  }
  return true;
}

}  // namespace generator
