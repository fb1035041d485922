// The run record: its digest, the stamps of the written files, and the
// record's file, a few lines of text:
//
//   folianth-run 3
//   program <version>
//   options <options>
//   input <size> <digest> <name>              one per input
//   entries <count>
//   warning <line> <column> <path> <text> <cause>   one per warning
//   list <prolog size> <prolog digest> <tail size> <tail digest>   if the list was cut
//   entry <size> <digest> <line in piece> <needs record> <title>   one per entry then
//   file <size> <mtime> <ctime> <inode> <settled> <made-from> <name>   one per file
//   end <digest of every byte above>
//
// Fields are separated by one blank; in the texts every byte up to the blank,
// DEL and "%" are written as "%" and two hexadecimal digits, so that any
// text fits on its line. Digests are SHA-256, 64 hexadecimal digits; times
// are nanoseconds since the epoch.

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

// ---- the record's text ----

constexpr std::string_view format_line = "folianth-run 5";

bool needs_escape(unsigned char c) { return c <= ' ' || c == 0x7F || c == '%'; }

void put_text(std::string& out, std::string_view text) {
  static constexpr char hex[] = "0123456789ABCDEF";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (needs_escape(byte)) {
      out += '%';
      out += hex[byte >> 4];
      out += hex[byte & 0xF];
    } else {
      out += c;
    }
  }
}

template <typename Number>
void put_number(std::string& out, Number value, int base = 10) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value, base).ptr;
  out.append(digits, end);
}

void put_digest(std::string& out, const Digest& value) { out += digest_text(value); }

bool is_plain_name(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

std::string record_text(const RunRecord& record) {
  std::string out;
  // A file's line is some 150 bytes, a warning's some 200 and what it quotes.
  out.reserve(160 * record.files.size() + 256 * (record.warnings.size() + 8));
  out += format_line;
  out += "\nprogram ";
  put_text(out, record.inputs.program_version);
  out += "\noptions ";
  put_text(out, record.inputs.options);
  out += '\n';
  for (const auto& input : record.inputs.files) {
    out += "input ";
    put_number(out, input.size);
    out += ' ';
    put_digest(out, input.digest);
    out += ' ';
    put_text(out, input.name);
    out += '\n';
  }
  out += "entries ";
  put_number(out, record.entries);
  out += '\n';
  for (const auto& warning : record.warnings) {
    out += "warning ";
    put_number(out, warning.line);
    out += ' ';
    put_number(out, warning.column);
    out += ' ';
    put_text(out, warning.path);
    out += ' ';
    put_text(out, warning.text);
    out += ' ';
    put_text(out, warning.cause);
    out += '\n';
  }
  if (record.list) {
    out += "list ";
    put_number(out, record.list->prolog_size);
    out += ' ';
    put_digest(out, record.list->prolog_digest);
    out += ' ';
    put_number(out, record.list->tail_size);
    out += ' ';
    put_digest(out, record.list->tail_digest);
    out += '\n';
    for (const RecordedEntry& entry : record.list->entries) {
      out += "entry ";
      put_number(out, entry.size);
      out += ' ';
      put_digest(out, entry.digest);
      out += ' ';
      put_number(out, entry.line_in_piece);
      out += entry.needs_record ? " 1 " : " 0 ";
      put_text(out, entry.title);
      out += '\n';
    }
  }
  for (const auto& file : record.files) {
    if (!is_plain_name(file.name)) throw std::invalid_argument("run record: not a plain file name: " + file.name);
    out += "file ";
    put_number(out, file.size);
    out += ' ';
    put_number(out, file.mtime_ns);
    out += ' ';
    put_number(out, file.ctime_ns);
    out += ' ';
    put_number(out, file.inode);
    out += file.settled ? " 1 " : " 0 ";
    put_digest(out, file.made_from);
    out += ' ';
    put_text(out, file.name);
    out += '\n';
  }
  const Digest body_digest = digest_of(out);
  out += "end ";
  put_digest(out, body_digest);
  out += '\n';
  return out;
}

// Reads the record's text one line and one field at a time; any departure
// from the format makes the whole record unusable.
class RecordReader {
 public:
  explicit RecordReader(std::string_view text) : rest_(text) {}

  // Takes the next line if it is `keyword`, a blank and the fields.
  bool line(std::string_view keyword) {
    const std::size_t end = rest_.find('\n');
    if (end == std::string_view::npos) return false;
    const std::string_view whole = rest_.substr(0, end);
    if (whole.size() <= keyword.size() || whole.substr(0, keyword.size()) != keyword ||
        whole[keyword.size()] != ' ')
      return false;
    fields_ = whole.substr(keyword.size() + 1);
    fields_left_ = true;
    rest_.remove_prefix(end + 1);
    return true;
  }
  bool next_is(std::string_view keyword) const {
    return rest_.size() > keyword.size() && rest_.substr(0, keyword.size()) == keyword &&
           rest_[keyword.size()] == ' ';
  }
  bool at_end() const { return rest_.empty(); }

  bool text(std::string& out) {
    std::string_view field;
    if (!field_(field)) return false;
    out.clear();
    while (!field.empty()) {
      const std::size_t percent = field.find('%');
      const std::string_view plain = field.substr(0, percent);
      if (std::any_of(plain.begin(), plain.end(), [](char c) { return needs_escape(static_cast<unsigned char>(c)); }))
        return false;
      out.append(plain);
      if (percent == std::string_view::npos) break;
      unsigned value = 0;
      const char* digits = field.data() + percent + 1;
      if (field.size() - percent < 3) return false;
      const auto [end, error] = std::from_chars(digits, digits + 2, value, 16);
      if (error != std::errc() || end != digits + 2 || !needs_escape(static_cast<unsigned char>(value))) return false;
      out += static_cast<char>(value);
      field.remove_prefix(percent + 3);
    }
    return true;
  }
  // A decimal number of the type, "-" first if negative; no "+", no blank.
  template <typename Number>
  bool number(Number& out) {
    std::string_view field;
    if (!field_(field)) return false;
    const bool negative = std::is_signed_v<Number> && !field.empty() && field[0] == '-';
    if (negative) field.remove_prefix(1);
    if (field.empty() || field.size() > 20) return false;
    // Gathered as a magnitude, then checked against the type's range.
    std::uint64_t magnitude = 0;
    for (const char c : field) {
      if (c < '0' || c > '9') return false;
      const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
      if (magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return false;
      magnitude = magnitude * 10 + digit;
    }
    using Unsigned = std::make_unsigned_t<Number>;
    const std::uint64_t most = static_cast<Unsigned>(std::numeric_limits<Number>::max()) + (negative ? 1u : 0u);
    if (magnitude > most) return false;
    out = negative ? static_cast<Number>(0 - static_cast<Unsigned>(magnitude)) : static_cast<Number>(magnitude);
    return true;
  }
  bool digest(Digest& out) {
    std::string_view field;
    if (!field_(field) || field.size() != 2 * out.size()) return false;
    for (std::size_t i = 0; i < out.size(); ++i) {
      unsigned value = 0;
      for (const char c : field.substr(2 * i, 2)) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
        value = value * 16 + static_cast<unsigned>(c <= '9' ? c - '0' : c - 'a' + 10);
      }
      out[i] = static_cast<unsigned char>(value);
    }
    return true;
  }
  // True when the line's fields were all taken.
  bool line_done() const { return !fields_left_; }

 private:
  bool field_(std::string_view& out) {
    if (!fields_left_) return false;
    const std::size_t blank = fields_.find(' ');
    out = fields_.substr(0, blank);
    if (blank == std::string_view::npos) {
      fields_left_ = false;
    } else {
      fields_.remove_prefix(blank + 1);
    }
    return true;
  }

  std::string_view rest_;
  std::string_view fields_;
  bool fields_left_ = false;
};

std::optional<RunRecord> parse_record(std::string_view text) {
  // The last line holds the digest of all before it.
  if (text.size() < 2 || text.back() != '\n') return std::nullopt;
  const std::size_t last_line = text.rfind('\n', text.size() - 2);
  if (last_line == std::string_view::npos) return std::nullopt;
  const std::string_view body = text.substr(0, last_line + 1);
  RecordReader end(text.substr(last_line + 1));
  Digest digest{};
  if (!end.line("end") || !end.digest(digest) || !end.line_done() || digest != digest_of(body))
    return std::nullopt;

  if (body.substr(0, format_line.size() + 1) != std::string(format_line) + "\n") return std::nullopt;
  RecordReader in(body.substr(format_line.size() + 1));
  RunRecord record;
  if (!in.line("program") || !in.text(record.inputs.program_version) || !in.line_done()) return std::nullopt;
  if (!in.line("options") || !in.text(record.inputs.options) || !in.line_done()) return std::nullopt;
  while (in.next_is("input")) {
    InputDigest& input = record.inputs.files.emplace_back();
    if (!in.line("input") || !in.number(input.size) || !in.digest(input.digest) || !in.text(input.name) ||
        !in.line_done())
      return std::nullopt;
  }
  if (!in.line("entries") || !in.number(record.entries) || !in.line_done()) return std::nullopt;
  while (in.next_is("warning")) {
    platform::Diagnostic& warning = record.warnings.emplace_back();
    warning.severity = platform::Severity::warning;
    if (!in.line("warning") || !in.number(warning.line) || !in.number(warning.column) || !in.text(warning.path) ||
        !in.text(warning.text) || !in.text(warning.cause) || !in.line_done())
      return std::nullopt;
  }
  if (in.next_is("list")) {
    RecordedList& list = record.list.emplace();
    if (!in.line("list") || !in.number(list.prolog_size) || !in.digest(list.prolog_digest) ||
        !in.number(list.tail_size) || !in.digest(list.tail_digest) || !in.line_done())
      return std::nullopt;
    list.entries.reserve(record.entries);
    while (in.next_is("entry")) {
      RecordedEntry& entry = list.entries.emplace_back();
      int needs_record = 0;
      if (!in.line("entry") || !in.number(entry.size) || !in.digest(entry.digest) || !in.number(entry.line_in_piece) ||
          !in.number(needs_record) || (needs_record != 0 && needs_record != 1) || !in.text(entry.title) ||
          !in.line_done())
        return std::nullopt;
      entry.needs_record = needs_record == 1;
    }
    if (list.entries.size() != record.entries) return std::nullopt;
  }
  record.files.reserve(record.entries + 1);
  while (in.next_is("file")) {
    FileStamp& file = record.files.emplace_back();
    int settled = 0;
    if (!in.line("file") || !in.number(file.size) || !in.number(file.mtime_ns) || !in.number(file.ctime_ns) ||
        !in.number(file.inode) || !in.number(settled) || (settled != 0 && settled != 1) || !in.digest(file.made_from) || !in.text(file.name) ||
        !in.line_done() || !is_plain_name(file.name))
      return std::nullopt;
    file.settled = settled == 1;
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
    ByteDigest digest;
    std::optional<ListSpanDigest> spans;
    if (list_spans && file == &files.list) spans.emplace();
    try {
      file->read_in_pieces([&](std::string_view piece) {
        digest.add(piece);
        if (spans) spans->add(piece);
        input.size += piece.size();
      });
    } catch (const platform::FileError&) {
      return std::nullopt;  // the run itself says what is wrong with it
    }
    input.digest = digest.value();
    if (spans) *list_spans = spans->finish();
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
  // A page's line is some 80 bytes for an entry of 8 bytes or more, a
  // warning's some 200 bytes and what it quotes, for an entry or a
  // reference of a few bytes: 64 bytes of record for every byte of input
  // is more than a run writes. A record larger only costs a full run.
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
  platform::write_file_atomically(out_dir + std::string(run_record_name), record_text(record));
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
