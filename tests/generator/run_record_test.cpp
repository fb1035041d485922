// The run record: the digest, the record's file (whole, or ignored), and
// the stamps that tell whether a written file still stands as written.

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#endif

#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "generator/run/run_record.h"
#include "tests/support/temp_dir.h"

namespace {

using generator::FileStamp;
using generator::RunInputs;
using generator::RunRecord;
using testing_support::TempDir;

// Counts through the byte values from 0 and starts again after 255. The 200 bytes used below are
// therefore all different, and a piece lost or put in the wrong place changes the input of the
// digest.
std::string repeated_bytes(std::size_t size) {
  std::string bytes;
  for (std::size_t i = 0; i < size; ++i) bytes += static_cast<char>(i % 256);
  return bytes;
}

// The lengths matter as well as the values. SHA-256 works on blocks of 64 bytes and ends with at
// least 9 bytes of padding and length, so the 56-byte text needs a second block (56 + 9 = 65),
// while "" and "abc" fit in one. The million bytes run through many blocks.
TEST(ByteDigest, GivesTheKnownValues) {
  // The published SHA-256 test vectors.
  const struct {
    std::string bytes;
    const char* digest;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const auto& each : cases)
    EXPECT_EQ(generator::digest_text(generator::digest_of(each.bytes)), each.digest) << each.bytes.size();
}

TEST(ByteDigest, IsTheSameForEverySplitOfTheBytes) {
  // Three full blocks of 64 bytes and 8 bytes over, so pieces end inside a block, at its edge and
  // past it.
  const std::string bytes = repeated_bytes(200);
  const generator::Digest whole = generator::digest_of(bytes);
  for (std::size_t piece : {1u, 3u, 7u, 31u, 32u, 33u, 64u, 199u}) {
    generator::ByteDigest digest;
    // The last piece may be shorter, as substr stops at the end: pieces of 33 give six whole ones
    // and one of 2 bytes.
    for (std::size_t at = 0; at < bytes.size(); at += piece) digest.add(std::string_view(bytes).substr(at, piece));
    EXPECT_EQ(digest.value(), whole) << piece;
  }
  // Runs up to and including the size, so the first and the last cut each add one empty piece,
  // which must not change the digest.
  for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
    generator::ByteDigest digest;
    digest.add(std::string_view(bytes).substr(0, cut));
    digest.add(std::string_view(bytes).substr(cut));
    EXPECT_EQ(digest.value(), whole) << cut;
  }
}

// Gives each test a directory with the three inputs of a run and another with the pages it wrote.
// The helpers read the files as they stand at the time of the call, so the order of changing a
// file and calling them matters.
class RunRecordFiles : public testing::Test {
 protected:
  void SetUp() override {
    in.write("doc1.xml", "<manual><entry><title>t</title></entry></manual>");
    in.write("index-skel.xml", "<html><BLOCKQUOTE/></html>");
    in.write("cont-skel2.xml", "<html><mokuji/></html>");
    for (const auto& name : names) out.write(name, "page " + name);
  }

  // Digests the input files anew at each call. A test changes a file and calls this again to get
  // what the next run would see.
  RunInputs inputs() const {
    const auto digests = generator::digest_inputs(generator::RunFiles::open(in.dir()));
    EXPECT_TRUE(digests.has_value());
    // Without digests the list is left empty, so the failed expectation above is reported and
    // value() does not throw.
    return {digests.value_or(std::vector<generator::InputDigest>{}), "0.1.0", ""};
  }

  // The record a run would leave now: current inputs, one entry and the stamps of the pages in the
  // order of names. Warnings, the list and the made-from digests keep their defaults, and tests
  // set them where they need them.
  RunRecord record_of_run() const {
    RunRecord record;
    record.inputs = inputs();
    record.entries = 1;
    const auto stamps = generator::stamp_files(out.dir(), names);
    EXPECT_TRUE(stamps.has_value());
    if (stamps) record.files = *stamps;
    return record;
  }

  // Sets only the time of the last write, given in nanoseconds since 1970, and leaves the content
  // alone.
  void set_mtime(const std::string& name, std::int64_t ns) const {
#ifdef _WIN32
    // Windows keeps time stamps in 100-nanosecond ticks since 1601.
    const HANDLE file = ::CreateFileW(std::filesystem::u8path(out.file(name)).wstring().c_str(),
                                      FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // The added number is the count of ticks from 1601 to 1970, so an ns of 0 gives exactly that
    // number. What is below 100 ns is cut off.
    const unsigned long long ticks = static_cast<unsigned long long>(ns / 100 + 116'444'736'000'000'000LL);
    const FILETIME written{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    const bool set = ::SetFileTime(file, nullptr, nullptr, &written);
    ::CloseHandle(file);
    // Checked only after the handle is closed, because a failed ASSERT returns at once and would
    // leave it open.
    ASSERT_TRUE(set);
#else
    // UTIME_OMIT keeps the access time as it is. The rest is split into seconds and nanoseconds:
    // 1'500'000'001 becomes 1 and 500'000'001.
    const struct timespec times[2] = {{0, UTIME_OMIT}, {ns / 1'000'000'000, ns % 1'000'000'000}};
    ASSERT_EQ(::utimensat(AT_FDCWD, out.file(name).c_str(), times, 0), 0);
#endif
  }

  TempDir in;
  TempDir out;
  // The tests rely on this order: files[1] of a record is a001.html and files[2] is a002.html.
  std::vector<std::string> names{"index.html", "a001.html", "a002.html"};
};

TEST_F(RunRecordFiles, ComesBackAsSavedWithAnyText) {
  RunRecord record = record_of_run();
  record.inputs.program_version = "1.2.3 build 7";
  // Percent signs, a tab, line ends and spaces would be changed by a format that splits lines or
  // escapes carelessly, and the same goes for the warning texts below.
  record.inputs.options = "code-page=932 %41\t\r\n end";
  using platform::Severity;
  record.warnings = {{Severity::warning, "in/doc1.xml", 12, 3, "no such entry", ""},
                     {Severity::warning, "in/doc1.xml", 40, 0, " two\nlines  %% ", "a002.html"},
                     {Severity::warning, "", 0, 0, "", ""}};
  record.files[0].mtime_ns = -1'500'000'001;  // before 1970
  // Uses all 64 bits, so a reader that went through a signed or narrower number would not give it
  // back.
  record.files[1].inode = std::numeric_limits<std::uint64_t>::max();
  record.files[2].made_from = generator::digest_of("what a002.html is made from");
  // The last text is given with its length of 6, since it holds a zero byte at which a plain
  // literal would end. The -2 checks that a negative number comes back too.
  record.list = generator::RecordedList{7, generator::digest_of("<list>"), 9, generator::digest_of("</list>"),
                                        {{40, generator::digest_of("<e>...</e>"), -2, true, std::string("t\0 %\n\xff", 6)}}};
  generator::save_run_record(out.dir(), record);

  EXPECT_EQ(generator::load_run_record(out.dir()), record);
  EXPECT_TRUE(out.exists(std::string(generator::run_record_name)));
}

TEST_F(RunRecordFiles, IsCurrentUntilAnInputTheVersionOrTheOptionsChange) {
  const RunRecord record = record_of_run();
  generator::save_run_record(out.dir(), record);
  // The checks below use the record as read back, the way a later run would meet it.
  const std::optional<RunRecord> loaded = generator::load_run_record(out.dir());
  ASSERT_TRUE(loaded);
  EXPECT_TRUE(generator::run_is_current(*loaded, inputs(), out.dir()));

  RunInputs other_version = inputs();
  other_version.program_version = "0.1.1";
  EXPECT_FALSE(generator::run_is_current(*loaded, other_version, out.dir()));
  RunInputs other_options = inputs();
  other_options.options = "x";
  EXPECT_FALSE(generator::run_is_current(*loaded, other_options, out.dir()));

  for (const auto& name : generator::run_input_names) {
    const std::string kept = in.read(name);
    std::string changed = kept;
    // With the size kept, only the content can tell the change. Each input ends in '>', which
    // becomes '<'.
    changed.back() = changed.back() == '>' ? '<' : '>';  // same size, one byte other
    in.write(name, changed);
    EXPECT_FALSE(generator::run_is_current(*loaded, inputs(), out.dir())) << name;
    in.write(name, kept);
    // The same bytes written again make the record current again, so an input counts by its
    // content and not by when it was written.
    EXPECT_TRUE(generator::run_is_current(*loaded, inputs(), out.dir())) << name;
  }
}

TEST_F(RunRecordFiles, DigestOfTheInputsFailsWhenOneIsMissing) {
  for (const auto& name : generator::run_input_names) {
    const std::string kept = in.read(name);
    std::filesystem::remove(in.file(name));
    EXPECT_FALSE(generator::digest_inputs(generator::RunFiles::open(in.dir()))) << name;
    // Put back, so that each round lacks exactly one input.
    in.write(name, kept);
  }
  // Despite its name this directory exists; it just holds none of the inputs.
  std::filesystem::create_directory(in.file("missing"));
  EXPECT_FALSE(generator::digest_inputs(generator::RunFiles::open(in.file("missing") + "/")));
}

TEST_F(RunRecordFiles, FindsEveryFileChangedByHand) {
  const RunRecord record = record_of_run();
  const FileStamp& victim = record.files[1];
  const std::string path = out.file(victim.name);
  // Turns the first letter of "page a001.html" into a capital, which keeps the size.
  auto rewrite = [&] {
    std::string bytes = out.read(victim.name);
    bytes[0] = 'P';
    out.write(victim.name, bytes);
  };
  const struct {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"removed", [&] { std::filesystem::remove(path); }},
      {"rewritten, same size", rewrite},
      {"rewritten, time set back",
       [&] {
         rewrite();
         // Now size and time of the last write both agree with the stamp, so these two cannot be
         // all that is compared.
         set_mtime(victim.name, victim.mtime_ns);
       }},
      {"longer", [&] { out.write(victim.name, out.read(victim.name) + "!"); }},
      {"replaced by a copy",
       [&] {
         // The bytes are the same, but another file now stands under the name, and that has to
         // count as a change.
         out.write("copy", out.read(victim.name));
         std::filesystem::rename(out.file("copy"), path);
       }},
      {"made a directory",
       [&] {
         std::filesystem::remove(path);
         std::filesystem::create_directory(path);
       }},
  };
  const std::string kept = out.read(victim.name);
  for (const auto& each : cases) {
    each.change();
    EXPECT_EQ(generator::changed_files(record, out.dir()), std::vector<std::string>{victim.name}) << each.what;
    // remove_all and not remove, because the path may by now be missing, a file or a directory.
    std::filesystem::remove_all(path);
    out.write(victim.name, kept);
  }
}

TEST_F(RunRecordFiles, AnUnsettledStampNeverMatches) {
  RunRecord record = record_of_run();
  for (const auto& file : record.files) EXPECT_TRUE(file.settled) << file.name;
  // Nothing on disk changes here. The flag alone has to get the file reported as changed.
  record.files[2].settled = false;
  EXPECT_EQ(generator::changed_files(record, out.dir()), std::vector<std::string>{record.files[2].name});
}

TEST_F(RunRecordFiles, StampsOnlyFilesThatAreThere) {
  // One missing name leaves the whole result empty; there is no shorter list with the stamps that
  // could be made.
  EXPECT_FALSE(generator::stamp_files(out.dir(), {"index.html", "a404.html"}));
  // A directory under a page's name does not count as the file.
  std::filesystem::create_directory(out.file("a005.html"));
  EXPECT_FALSE(generator::stamp_files(out.dir(), {"a005.html"}));
}

TEST_F(RunRecordFiles, ManyFilesAreCheckedOnEveryThreadAlike) {
  std::vector<std::string> many;
  for (int i = 1; i <= 10000; ++i) {
    many.push_back("a" + std::to_string(i) + ".html");
    out.write(many.back(), std::to_string(i));
  }
  RunRecord record;
  record.files = generator::stamp_files(out.dir(), many).value();
  ASSERT_EQ(record.files.size(), many.size());
  // Stamps have to come back in the order of the names given, however the work is divided. First,
  // middle and last are looked at.
  for (const int i : {0, 4999, 9999}) EXPECT_EQ(record.files[i].name, many[i]);
  EXPECT_TRUE(generator::changed_files(record, out.dir()).empty());
  for (const int i : {0, 4999, 9999}) std::filesystem::remove(out.file(many[i]));
  // The changed names come in the order of the record too, so the comparison needs no sorting.
  EXPECT_EQ(generator::changed_files(record, out.dir()), (std::vector<std::string>{many[0], many[4999], many[9999]}));
}

TEST_F(RunRecordFiles, RefusesAFileNameThatIsNoPlainName) {
  // Nothing, a path into a directory, and the two names that stand for directories themselves.
  for (const char* name : {"", "sub/a001.html", ".", ".."}) {
    RunRecord record;
    record.files.push_back({name});
    EXPECT_THROW(generator::save_run_record(out.dir(), record), std::invalid_argument) << name;
  }
  // The refusal has to come before anything is written under the record's name.
  EXPECT_FALSE(out.exists(std::string(generator::run_record_name)));
}

TEST_F(RunRecordFiles, IsIgnoredWhenMissingOrNoRegularFile) {
  EXPECT_FALSE(generator::load_run_record(out.dir()));
  std::filesystem::create_directory(out.file(std::string(generator::run_record_name)));
  EXPECT_FALSE(generator::load_run_record(out.dir()));
}

// A record's bytes with the digest that vouches for them.
std::string vouched(const std::string& body) {
  // The digest goes on as raw bytes, as in a saved record. A changed body with a matching digest
  // can then only be refused for what it says.
  const generator::Digest digest = generator::digest_of(body);
  return body + std::string(reinterpret_cast<const char*>(digest.data()), digest.size());
}

// `bytes` with the first `what` replaced by `by`, of the same size.
std::string patched(std::string bytes, const std::string& what, const std::string& by) {
  // A text that is not found is reported, since the bytes would go back unchanged and the case
  // would test nothing. The same size keeps everything behind the patch where it was.
  const std::size_t at = bytes.find(what);
  EXPECT_NE(at, std::string::npos) << what;
  if (at != std::string::npos) bytes.replace(at, what.size(), by);
  return bytes;
}

// Eight bytes with the lowest first: 3 gives one byte 3 and seven zero bytes.
std::string little_endian(std::uint64_t value) {
  std::string bytes;
  for (int i = 0; i < 8; ++i) bytes += static_cast<char>(value >> (8 * i));
  return bytes;
}

TEST_F(RunRecordFiles, IsIgnoredWhenGarbled) {
  RunRecord record = record_of_run();
  record.warnings = {{platform::Severity::warning, "in:doc1.xml", 5, 0, "no such", "x"}};
  generator::RecordedList list;
  list.entries.resize(record.entries);
  for (std::size_t i = 0; i < list.entries.size(); ++i) list.entries[i] = {10 + i, generator::digest_of("e"), 1, false, "t"};
  record.list = list;
  // Values found again in the bytes: the first file's size, its made-from
  // digest.
  record.files[0].size = 0x1122334455667788;
  record.files[0].made_from = generator::digest_of("index");
  generator::save_run_record(out.dir(), record);
  // The record must load before it is garbled, or the refusals below would prove nothing.
  ASSERT_EQ(generator::load_run_record(out.dir()), record);
  const std::string full = out.read(std::string(generator::run_record_name));
  // Everything but the digest at the end, ready to be patched and vouched for again.
  const std::string body = full.substr(0, full.size() - sizeof(generator::Digest));
  // A mark for finding the first file's settled flag, which is the byte just before this digest.
  const std::string made_from(reinterpret_cast<const char*>(record.files[0].made_from.data()), 32);

  // Cases that go through vouched have a matching digest, so the reader itself has to notice the
  // fault; the others are left to the digest. The count of 3 files becomes 2^40, far more than the
  // bytes could hold. The 4-byte 5 after the heading is the length of "0.1.0" and becomes
  // 2,147,483,647, which must not be read past the end.
  std::vector<std::pair<std::string, std::string>> cases = {
      {"empty", ""},
      {"other format version", vouched(patched(body, "folianth-run 6", "folianth-run 5"))},
      {"no digest", body},
      {"a byte after the digest", full + "x"},
      {"a byte before the digest", vouched(body + "x")},
      {"settled neither 0 nor 1", vouched(patched(body, std::string(1, '\1') + made_from, std::string(1, '\2') + made_from))},
      {"file name with a separator", vouched(patched(body, "a001.html", "x/01.html"))},
      {"more files than the bytes hold",
       vouched(patched(body, little_endian(3) + little_endian(0x1122334455667788),
                       little_endian(std::uint64_t{1} << 40) + little_endian(0x1122334455667788)))},
      {"a text longer than the bytes left",
       vouched(patched(body, "folianth-run 6\n" + std::string("\x05\0\0\0", 4),
                       "folianth-run 6\n" + std::string("\xff\xff\xff\x7f", 4)))},
  };
  // Cut anywhere, or any one byte other, and the record is no longer one.
  for (std::size_t size = 0; size < full.size(); ++size) cases.emplace_back("cut to " + std::to_string(size), full.substr(0, size));
  for (std::size_t at = 0; at < full.size(); ++at) {
    std::string other = full;
    // Flips one bit, so the byte is different whatever it was.
    other[at] = static_cast<char>(other[at] ^ 0x20);
    cases.emplace_back("byte " + std::to_string(at) + " other", other);
  }
  for (const auto& [what, bytes] : cases) {
    out.write(std::string(generator::run_record_name), bytes);
    // The load has to return nothing for each of these; an exception would fail the test as well.
    EXPECT_FALSE(generator::load_run_record(out.dir())) << what;
  }
}

}  // namespace
