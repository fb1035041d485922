// The run record: its digest, the stamps of the written files, and the
// record's file, a few lines of text:
//
//   folianth-run 1
//   program <version>
//   options <options>
//   input <size> <digest> <name>              one per input
//   entries <count>
//   warning <line> <column> <path> <text> <cause>   one per warning
//   file <size> <mtime> <ctime> <inode> <settled> <name>   one per file
//   end <digest of every byte above>
//
// Fields are separated by one blank; in the texts every byte up to the blank,
// DEL and "%" are written as "%" and two hexadecimal digits, so that any
// text fits on its line. Digests are 16 hexadecimal digits, times
// nanoseconds since the epoch.

#include "generator/run_record.h"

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
#include "platform/text_file.h"

namespace generator {
namespace {

// ---- digest ----

constexpr std::uint64_t prime1 = 0x9E3779B185EBCA87ULL;
constexpr std::uint64_t prime2 = 0xC2B2AE3D27D4EB4FULL;
constexpr std::uint64_t prime3 = 0x165667B19E3779F9ULL;
constexpr std::uint64_t prime4 = 0x85EBCA77C2B2AE63ULL;
constexpr std::uint64_t prime5 = 0x27D4EB2F165667C5ULL;

// Copies through memcpy because the pointer may fall at any alignment within the caller's bytes.
// The word is taken as little-endian on every machine, so the same bytes give the same digest
// everywhere.
std::uint64_t read64(const unsigned char* p) {
  std::uint64_t value;
  std::memcpy(&value, p, sizeof value);
  if constexpr (std::endian::native == std::endian::big) value = __builtin_bswap64(value);
  return value;
}

std::uint32_t read32(const unsigned char* p) {
  std::uint32_t value;
  std::memcpy(&value, p, sizeof value);
  if constexpr (std::endian::native == std::endian::big) value = __builtin_bswap32(value);
  return value;
}

// One round over one 8-byte word. Unsigned arithmetic wraps on purpose, and the order of multiply,
// rotate and multiply is part of the digest: any change here makes the digests in existing records
// fail to match.
std::uint64_t mix_lane(std::uint64_t lane, std::uint64_t input) {
  lane += input * prime2;
  lane = std::rotl(lane, 31);
  return lane * prime1;
}

std::uint64_t merge_lane(std::uint64_t hash, std::uint64_t lane) {
  hash ^= mix_lane(0, lane);
  return hash * prime1 + prime4;
}

// ---- files ----

// Stats `name` in `dir` into `stamp`; false when it is missing or not a
// regular file.
bool stat_into(const platform::OpenDirectory& dir, FileStamp& stamp) {
  // Expects stamp.name to be set by the caller. On false the other fields keep their old values,
  // so the result must be checked before the stamp is used. The settled flag is left alone;
  // stamp_files decides it.
  const std::optional<platform::FileStatus> status = dir.regular_file(stamp.name);
  if (!status) return false;
  stamp.size = status->size;
  stamp.mtime_ns = status->modified_ns;
  stamp.ctime_ns = status->changed_ns;
  stamp.inode = status->file_id;
  return true;
}

// Stats are cheap; threads pay only over many files, where one thread per
// slice of the names finishes in a fraction of the time.
constexpr std::size_t files_per_thread = 4096;
constexpr unsigned most_stat_threads = 8;

// Calls `work(i)` for every i below `count`, on several threads when there
// are many; false when any call returned false.
template <typename Work>
bool for_each_file(std::size_t count, const Work& work) {
  const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
  // The quotient rounds down and is then held between 1 and the smaller of the processor count and
  // the thread limit. For example, 10000 files give 10000 / 4096 = 2 threads, with the slices 0 to
  // 4999 and 5000 to 9999; fewer than 8192 files stay on the calling thread.
  const std::size_t threads =
      std::clamp<std::size_t>(count / files_per_thread, 1, std::min(processors, most_stat_threads));
  // One char for each thread, not vector<bool>, whose packed bits would make neighbouring threads
  // write to the same byte. Each slice writes its own element only, so no lock is needed.
  std::vector<char> ok(threads, 1);
  auto slice = [&](std::size_t t) {
    const std::size_t begin = count * t / threads;
    const std::size_t end = count * (t + 1) / threads;
    for (std::size_t i = begin; i < end; ++i) {
      // A failure ends this slice only; the others run on to their end. After a false result, some
      // items may therefore never have been visited.
      if (!work(i)) {
        ok[t] = 0;
        return;
      }
    }
  };
  {
    // The inner scope matters: the jthreads join when the vector is destroyed, so all slices are
    // finished before the flags are read below. The calling thread takes slice 0 itself, and with
    // one thread no helper is started.
    std::vector<std::jthread> helpers;
    for (std::size_t t = 1; t < threads; ++t) helpers.emplace_back(slice, t);
    slice(0);
  }
  return std::all_of(ok.begin(), ok.end(), [](char each) { return each != 0; });
}

// The later of the two times, since either one may move without the other: setting a file's
// modification time back, for instance, still advances its change time.
std::int64_t last_change(const FileStamp& stamp) { return std::max(stamp.mtime_ns, stamp.ctime_ns); }

// ---- the record's text ----

constexpr std::string_view format_line = "folianth-run 2";

bool needs_escape(unsigned char c) { return c <= ' ' || c == 0x7F || c == '%'; }

// Works on the unsigned byte: with a signed char, bytes above 0x7F would be negative, count as
// needing an escape and index the hex table below its start. Such bytes, as in UTF-8 text, pass
// unchanged. "50% off" becomes "50%25%20off".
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
  // The longest decimal forms of 64-bit numbers take 20 characters, sign included, so to_chars
  // cannot run out of room in base 10 and its error code is not looked at.
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value, base).ptr;
  out.append(digits, end);
}

void put_digest(std::string& out, std::uint64_t value) {
  char digits[17];
  // Fills the digits from the last to the first, four bits at a time, so leading zeros are kept:
  // 0x2A gives fourteen zeros and "2a". RecordReader::digest insists on this fixed width and on
  // lower case.
  for (int i = 15; i >= 0; --i, value >>= 4) digits[i] = "0123456789abcdef"[value & 0xF];
  out.append(digits, 16);
}

bool is_plain_name(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

// Must stay in step with parse_record: the same keywords, the same order of lines and the same
// order of fields. A change to one without the other makes every saved record unreadable, and the
// run is then treated as having no record.
std::string record_text(const RunRecord& record) {
  std::string out;
  out.reserve(64 * (record.files.size() + record.warnings.size() + 8));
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
  for (const auto& file : record.files) {
    // parse_record refuses such names too; throwing here keeps a record from being saved that
    // could never be loaded again.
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
    put_text(out, file.name);
    out += '\n';
  }
  // The digest is taken before "end " is appended, so it covers everything up to and including the
  // line feed of the line before. parse_record cuts its body at the same place.
  const std::uint64_t body_digest = digest_of(out);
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
    // A line must end in a line feed; an unfinished one is refused. On any failure the rest of the
    // text is left where it was, and only a match moves past the line and makes its fields
    // available.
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
  // Only looks ahead and takes nothing. The loops of parse_record use it to tell the end of a list
  // from a broken line: once the keyword matches, any later failure rejects the record instead of
  // ending the list.
  bool next_is(std::string_view keyword) const {
    return rest_.size() > keyword.size() && rest_.substr(0, keyword.size()) == keyword &&
           rest_[keyword.size()] == ' ';
  }
  bool at_end() const { return rest_.empty(); }

  // Undoes put_text, so "a%20b" gives "a b". Bytes that should have been escaped are refused when
  // they stand plain, and so are escapes of bytes that need none, such as "%41". On failure the
  // output may hold part of the text.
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
      // The percent sign and its two digits need three bytes. Without this check a field ending in
      // "%2" would let from_chars read past the field.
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
    // Twenty digits are enough for the largest 64-bit value, 18446744073709551615; longer fields
    // are refused before any arithmetic.
    if (field.empty() || field.size() > 20) return false;
    // Gathered as a magnitude, then checked against the type's range.
    std::uint64_t magnitude = 0;
    for (const char c : field) {
      if (c < '0' || c > '9') return false;
      const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
      // Tests before multiplying, so that the magnitude can never wrap round to a small number
      // that looks valid.
      if (magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return false;
      magnitude = magnitude * 10 + digit;
    }
    using Unsigned = std::make_unsigned_t<Number>;
    // A negative number may reach one further than a positive one. For a 32-bit int, "-2147483648"
    // has the magnitude 2147483648, which equals the limit of 2147483647 + 1 and passes, while the
    // same digits without the sign are refused.
    const std::uint64_t most = static_cast<Unsigned>(std::numeric_limits<Number>::max()) + (negative ? 1u : 0u);
    if (magnitude > most) return false;
    // Negated in the unsigned type, because negating the smallest value in the signed type would
    // overflow.
    out = negative ? static_cast<Number>(0 - static_cast<Unsigned>(magnitude)) : static_cast<Number>(magnitude);
    return true;
  }
  bool digest(std::uint64_t& out) {
    std::string_view field;
    if (!field_(field) || field.size() != 16) return false;
    // from_chars would accept upper case as well; the loop admits only the form put_digest writes.
    for (const char c : field) {
      if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), out, 16);
    return error == std::errc() && end == field.data() + field.size();
  }
  // True when the line's fields were all taken.
  bool line_done() const { return !fields_left_; }

 private:
  bool field_(std::string_view& out) {
    if (!fields_left_) return false;
    // Exactly one blank separates two fields, so two blanks in a row enclose an empty field. That
    // is how an empty path or cause survives the round trip. A blank at the end of a line likewise
    // leaves one empty field to take, and line_done stays false until it is taken.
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
  // Starts the search at the byte before the final line feed, so it finds the end of the line
  // before the last.
  const std::size_t last_line = text.rfind('\n', text.size() - 2);
  if (last_line == std::string_view::npos) return std::nullopt;
  const std::string_view body = text.substr(0, last_line + 1);
  RecordReader end(text.substr(last_line + 1));
  std::uint64_t digest = 0;
  // The digest is checked before any other line is parsed, so a truncated or altered record is
  // dropped as a whole.
  if (!end.line("end") || !end.digest(digest) || !end.line_done() || digest != digest_of(body))
    return std::nullopt;

  // Compared directly because RecordReader::line wants fields after its keyword, and this line has
  // none. A record written in another format ends here.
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
    // The record does not store the severity, so whatever is loaded comes back as a warning.
    warning.severity = platform::Severity::warning;
    if (!in.line("warning") || !in.number(warning.line) || !in.number(warning.column) || !in.text(warning.path) ||
        !in.text(warning.text) || !in.text(warning.cause) || !in.line_done())
      return std::nullopt;
  }
  // The number of lines is an upper bound for the number of files, so the vector does not grow
  // while the file lines are read.
  record.files.reserve(static_cast<std::size_t>(std::count(body.begin(), body.end(), '\n')));
  while (in.next_is("file")) {
    FileStamp& file = record.files.emplace_back();
    int settled = 0;
    if (!in.line("file") || !in.number(file.size) || !in.number(file.mtime_ns) || !in.number(file.ctime_ns) ||
        !in.number(file.inode) || !in.number(settled) || (settled != 0 && settled != 1) || !in.text(file.name) ||
        !in.line_done() || !is_plain_name(file.name))
      return std::nullopt;
    file.settled = settled == 1;
  }
  // Anything left over is a line of an unknown kind or one out of order, since each loop stops at
  // the first line without its keyword.
  if (!in.at_end()) return std::nullopt;
  return record;
}

}  // namespace

ByteDigest::ByteDigest() : lanes_{prime1 + prime2, prime2, 0, 0 - prime1} {}

// Reads 32 bytes, four words of 8, each into its own lane. The caller must make sure that many are
// there.
void ByteDigest::add_stripe(const unsigned char* stripe) {
  for (std::size_t lane = 0; lane < 4; ++lane) lanes_[lane] = mix_lane(lanes_[lane], read64(stripe + 8 * lane));
}

// The result depends only on the bytes, not on how they are cut into calls. With 20 bytes pending,
// a piece of 50 first gives 12 to complete a stripe; of the remaining 38, another 32 form a stripe
// and 6 wait in the buffer.
void ByteDigest::add(std::string_view bytes) {
  auto p = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t size = bytes.size();
  total_ += size;
  if (pending_size_ + size < pending_.size()) {
    std::memcpy(pending_.data() + pending_size_, p, size);
    pending_size_ += size;
    return;
  }
  if (pending_size_ > 0) {
    const std::size_t fill = pending_.size() - pending_size_;
    std::memcpy(pending_.data() + pending_size_, p, fill);
    add_stripe(pending_.data());
    p += fill;
    size -= fill;
    pending_size_ = 0;
  }
  for (; size >= pending_.size(); p += pending_.size(), size -= pending_.size()) add_stripe(p);
  std::memcpy(pending_.data(), p, size);
  pending_size_ = size;
}

// Changes no member, so more bytes may be added afterwards. The lanes count only once a full
// stripe has gone through them; shorter input starts from a constant instead. The pending bytes
// are then taken in steps of 8, 4 and 1: 13 of them make one word, one half word and one single
// byte.
std::uint64_t ByteDigest::value() const {
  std::uint64_t hash;
  if (total_ >= pending_.size()) {
    hash = std::rotl(lanes_[0], 1) + std::rotl(lanes_[1], 7) + std::rotl(lanes_[2], 12) + std::rotl(lanes_[3], 18);
    for (const std::uint64_t lane : lanes_) hash = merge_lane(hash, lane);
  } else {
    hash = prime5;
  }
  hash += total_;
  const unsigned char* p = pending_.data();
  std::size_t size = pending_size_;
  for (; size >= 8; p += 8, size -= 8) {
    hash ^= mix_lane(0, read64(p));
    hash = std::rotl(hash, 27) * prime1 + prime4;
  }
  if (size >= 4) {
    hash ^= std::uint64_t{read32(p)} * prime1;
    hash = std::rotl(hash, 23) * prime2 + prime3;
    p += 4;
    size -= 4;
  }
  for (; size > 0; ++p, --size) {
    hash ^= *p * prime5;
    hash = std::rotl(hash, 11) * prime1;
  }
  // The final shifts and multiplications let the high bits of the hash affect the low ones and the
  // reverse, so that a change in the last bytes spreads over the whole result.
  hash ^= hash >> 33;
  hash *= prime2;
  hash ^= hash >> 29;
  hash *= prime3;
  hash ^= hash >> 32;
  return hash;
}

std::uint64_t digest_of(std::string_view bytes) {
  ByteDigest digest;
  digest.add(bytes);
  return digest.value();
}

// The inputs follow the order of run_input_names, which matters because run_is_current compares
// them with the recorded ones as a whole. The directory is joined to the name as it stands and
// must already end in a separator. One unreadable input gives no result at all.
std::optional<std::vector<InputDigest>> digest_inputs(const std::string& in_dir) {
  std::vector<InputDigest> inputs;
  for (const std::string_view name : run_input_names) {
    InputDigest& input = inputs.emplace_back();
    input.name = name;
    ByteDigest digest;
    try {
      platform::read_input_file_in_pieces(in_dir + input.name, [&](std::string_view piece) {
        digest.add(piece);
        input.size += piece.size();
      });
    } catch (const platform::FileError&) {
      return std::nullopt;  // the run itself says what is wrong with it
    }
    input.digest = digest.value();
  }
  return inputs;
}

std::optional<std::vector<FileStamp>> stamp_files(const std::string& dir, const std::vector<std::string>& names) {
  const platform::OpenDirectory directory(dir);
  if (!directory.is_open()) return std::nullopt;
  std::vector<FileStamp> stamps(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) stamps[i].name = names[i];
  // The clock is read before the first stat. A file whose last change is older than this reading
  // would get a later time from any further change, so its stamp can be relied on; one changed at
  // or after it goes through the loop below.
  std::int64_t stamped_at = platform::file_clock_now();
  if (!for_each_file(stamps.size(), [&](std::size_t i) { return stat_into(directory, stamps[i]); }))
    return std::nullopt;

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
    // Waits until the clock has passed the newest change among the unsettled files, since stamping
    // again within the same tick would prove nothing. The deadline is tested here too, so a time
    // far ahead of the clock cannot hold the run up.
    while (platform::file_clock_now() <= latest && std::chrono::steady_clock::now() < give_up)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Again read before the files are stamped, for the same reason as the first reading.
    stamped_at = platform::file_clock_now();
    std::vector<std::size_t> still;
    for (const std::size_t i : unsettled) {
      if (!stat_into(directory, stamps[i])) return std::nullopt;
      if (last_change(stamps[i]) >= stamped_at) still.push_back(i);
    }
    unsettled = std::move(still);
  }
  // What is left at the deadline keeps its last stamp but is marked, and changed_files then
  // reports it as changed whatever its stamp says.
  for (const std::size_t i : unsettled) stamps[i].settled = false;
  return stamps;
}

std::optional<RunRecord> load_run_record(const std::string& out_dir) {
  std::string text;
  try {
    text = platform::read_input_file(out_dir + std::string(run_record_name));
  } catch (const platform::FileError&) {
    return std::nullopt;  // none yet, or not a file the record can be
  }
  return parse_record(text);
}

// The text is built before the write begins, so a file name refused by record_text throws without
// touching the record already there.
void save_run_record(const std::string& out_dir, const RunRecord& record) {
  platform::write_file_atomically(out_dir + std::string(run_record_name), record_text(record));
}

std::vector<std::string> changed_files(const RunRecord& record, const std::string& out_dir) {
  const std::size_t count = record.files.size();
  // Everything counts as changed until a stat proves otherwise, so a directory that cannot be
  // opened reports all its files. The elements are chars because several threads write to
  // neighbouring ones.
  std::vector<char> changed(count, 1);
  const platform::OpenDirectory directory(out_dir);
  if (directory.is_open()) {
    for_each_file(count, [&](std::size_t i) {
      const FileStamp& recorded = record.files[i];
      FileStamp now{recorded.name};
      changed[i] = !recorded.settled || !stat_into(directory, now) || now.size != recorded.size ||
                   now.mtime_ns != recorded.mtime_ns || now.ctime_ns != recorded.ctime_ns ||
                   now.inode != recorded.inode;
      // Returns true even for a changed file: false would end the slice and leave the files after
      // it marked as changed without a look at them.
      return true;
    });
  }
  std::vector<std::string> names;
  for (std::size_t i = 0; i < count; ++i) {
    if (changed[i]) names.push_back(record.files[i].name);
  }
  return names;
}

// The inputs are compared first, so a difference there spares the stats of all the output files.
bool run_is_current(const RunRecord& record, const RunInputs& inputs, const std::string& out_dir) {
  return record.inputs == inputs && changed_files(record, out_dir).empty();
}

}  // namespace generator
