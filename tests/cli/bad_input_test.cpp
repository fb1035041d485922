// folianth-gen over broken, hostile and very large input, and over output
// directories that cannot take the manual. Every case ends in the exit
// status expected, without a crash, with a message that names the file
// concerned, and with every page in the output directory either as it was
// or whole.

#include <pwd.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "tests/cli/program_run.h"
#include "tests/support/manual_input.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

using cli_testing::exit_cannot_become_user;
using cli_testing::exit_cannot_start;
using cli_testing::Outcome;

// What stands where the manual is to go.
enum class Output {
  fresh,               // an existing directory holding the two old pages
  missing,             // a path whose directory does not exist
  plain_file,          // a regular file
  read_only,           // a directory without write permission
  page_is_directory,   // "a001.html" is a directory
  index_is_directory,  // "index.html" is a directory
  small_disk,          // a 64 KiB file system of its own
  same_as_input,       // the input directory itself
};

// One row of the table. The rows use designated initialisers, which must follow the order of the
// fields, so a new field needs a default and a place that keeps the existing rows in order. What a
// row leaves out describes a good input, a fresh output directory and an expected exit status of
// 1.
struct BadInputCase {
  std::string name;
  // A row that names one of the skeletons here still gets the default entry list, so only the
  // named file is at fault.
  std::string file = "doc1.xml";         // the input file that holds `bytes`
  // Empty means that the file keeps its default content, so a row cannot ask for an empty file
  // this way.
  std::string bytes{};                   // "{in}": the input directory
  // A function instead of a string, so that tens of megabytes are built when the case runs and not
  // held in the table for the whole program. If a row set both, bytes would win, as it is written
  // last.
  std::string (*generate)() = nullptr;   // makes the bytes instead
  Output output = Output::fresh;
  // Success has to be stated as 0, which also turns on the check that both the index page and the
  // first entry page are whole new pages.
  int status = 1;
  std::string message{};                 // on standard error; "{in}", "{out}": the directories
  std::string detail{};                  // on standard error too
  // Doubles as a switch: only if it is not empty is the file written and every page searched for
  // the marker.
  std::string secret{};                  // "secret.txt" in the input directory, holding the marker
};

// The rows spell this text out again in their secret fields. Change them together, or the search
// would look for something that no input holds and pass for the wrong reason.
const std::string secret_marker = "SECRET-FROM-A-LOCAL-FILE";
// Neither old page begins with an html tag, so is_whole_page rejects both. A page left over from
// before can thus never count as a newly written one.
const std::string old_index = "old index page\r\n";
const std::string old_page = "old a001 page\r\n";
const std::string kept_in_directory = "kept\n";
// Two entries, the first of which refers to the second through its seealso. It is the input for
// every row that puts its fault elsewhere.
const std::string default_doc1 =
    "<list>\n<e><title>open</title><description>opens</description><seealso>close</seealso></e>\n<e><title>close</title></e>\n</list>\n";
const std::string default_cont_skel =
    "<html><body><h1><mokuji/></h1><pre><rdescription/></pre><p><link/></p></body></html>";

// A page as the generator writes it: the root element on one line, CR LF.
bool is_whole_page(const std::string& bytes) {
  const std::string end = "</html>\r\n";
  // A page cut short lacks the ending, and one with a second line has an earlier CR LF, so the
  // first CR LF must be the last two bytes. The ending is tested before the subtraction, which
  // therefore works on at least 9 bytes and cannot wrap.
  return bytes.starts_with("<html>") && bytes.ends_with(end) && bytes.find("\r\n") == bytes.size() - 2;
}

// "index.html", or "a" + at least three digits + ".html".
bool is_page_name(const std::string& name) {
  if (name == "index.html") return true;
  // The shortest name is 1 letter, 3 digits and 5 characters of extension, 9 in all. This test
  // must come first, as it also keeps the subtraction below from wrapping.
  if (name.size() < 9 || !name.starts_with('a') || !name.ends_with(".html")) return false;
  // Cuts off the letter and the extension: a001.html has 9 characters, so 3 are taken from
  // position 1, giving 001. A name with 10 characters gives 4 digits.
  const std::string_view digits = std::string_view(name).substr(1, name.size() - 6);
  return digits.find_first_not_of("0123456789") == std::string_view::npos;
}

std::set<std::string> names_in(const fs::path& dir) {
  std::set<std::string> names;
  // With the error code, a directory that is missing or cannot be opened gives an empty set
  // instead of an exception. The listing is not recursive.
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(dir, error)) names.insert(entry.path().filename().string());
  return names;
}

std::string list_with_entries(int count, const std::string& description) {
  std::string text = "<list>\n";
  for (int i = 1; i <= count; ++i) {
    const std::string n = std::to_string(i);
    // The references form a ring, so every seealso names a title in the list. With 60 entries,
    // entry 1 refers to 1 % 60 + 1 = 2 and entry 60 to 60 % 60 + 1 = 1.
    text += "<e><title>entry " + n + "</title><description>" + description + "</description><seealso>entry " +
            std::to_string(i % count + 1) + "</seealso></e>\n";
  }
  return text + "</list>\n";
}

// 5,000 descriptions of 10,000 bytes are 50,000,000 bytes, before the markup around them.
std::string fifty_megabytes() { return list_with_entries(5'000, std::string(10'000, 'x')); }
// Stresses the number of entries instead of their size: each description is a single byte.
std::string hundred_thousand_entries() { return list_with_entries(100'000, "d"); }
// 60 descriptions of 4,096 bytes are 245,760 bytes, almost four times the small disk. One such
// page fits with ease, so the disk fills up somewhere among the entry pages.
std::string sixty_entries_of_4k() { return list_with_entries(60, std::string(4'096, 'y')); }

std::string nested_10000_deep() {
  std::string d;
  for (int i = 0; i < 10'000; ++i) d += "<d>";
  for (int i = 0; i < 10'000; ++i) d += "</d>";
  return "<list>\n<e><title>deep</title>\n<description>" + d + "</description></e>\n</list>\n";
}

// Each entity opens 250 elements around the one before: 5,000 deep in all,
// while the parser sees no more than 250 at a time.
std::string nested_5000_deep_through_entities() {
  const auto opening = [] { std::string s; for (int i = 0; i < 250; ++i) s += "<a>"; return s; }();
  const auto closing = [] { std::string s; for (int i = 0; i < 250; ++i) s += "</a>"; return s; }();
  // The innermost entity holds a single x, so the expansion is deep but not large. This sets it
  // apart from the expansion bombs below.
  std::string text = "<!DOCTYPE list [\n<!ENTITY d1 \"" + opening + "x" + closing + "\">\n";
  // Each step wraps the entity before it in 250 more elements: d1 gives 250, d2 gives 500 and d20
  // gives 20 * 250 = 5,000. The list refers to d20 only.
  for (int k = 2; k <= 20; ++k)
    text += "<!ENTITY d" + std::to_string(k) + " \"" + opening + "&d" + std::to_string(k - 1) + ";" + closing + "\">\n";
  return text + "]>\n<list>\n<e><title>deep</title><description>&d20;</description></e>\n</list>\n";
}

// Ten references at each of nine levels make lol9 stand for 10^9 copies of a three-byte text,
// about 3 GB from a prologue of under 1 KB. The body comes from the caller, so the same bomb can
// sit in text, in an attribute or in a skeleton. The document type names list even when the body's
// root is html, which matters to a validating parser only.
std::string billion_laughs(const std::string& body) {
  std::string text = "<!DOCTYPE list [\n<!ENTITY lol0 \"lol\">\n";
  for (int k = 1; k <= 9; ++k) {
    text += "<!ENTITY lol" + std::to_string(k) + " \"";
    for (int i = 0; i < 10; ++i) text += "&lol" + std::to_string(k - 1) + ";";
    text += "\">\n";
  }
  return text + "]>\n" + body;
}

// One entity of 100 KB referenced 20,000 times: 2 GB from 200 KB.
std::string quadratic_blowup() {
  // All the references stand side by side and the entity contains no other, so a limit on the
  // nesting of entities alone would not stop this one.
  std::string references;
  for (int i = 0; i < 20'000; ++i) references += "&big;";
  return "<!DOCTYPE list [\n<!ENTITY big \"" + std::string(100'000, 'q') + "\">\n]>\n<list>\n<e><title>big</title><description>" + references + "</description></e>\n</list>\n";
}

std::string big_index_skeleton() {
  // 100,000 bytes of text exceed the 65,536 of the small disk, so the index page cannot fit
  // whatever else is there.
  return "<html><body><p>" + std::string(100'000, 'i') + "</p><BLOCKQUOTE/></body></html>";
}

// A file system of 64 KiB mounted over `dir` for as long as it lives.
class SmallDisk {
 public:
  // A failed mount does not throw. It is recorded for the test to read, because a machine that
  // forbids mounting is a reason to skip the case and not to fail it.
  explicit SmallDisk(const fs::path& dir) : dir_(dir) {
    fs::create_directory(dir_);
    if (::mount("tmpfs", dir_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") == 0) {
      mounted_ = true;
    } else {
      // Taken straight after the mount call, before another library call can change errno.
      failure_ = std::strerror(errno);
    }
  }
  ~SmallDisk() {
    // MNT_DETACH takes the mount out of the tree at once, even if something still holds a file on
    // it open. The directory underneath can then be removed with the rest of its parent.
    if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
  }
  // A copy would unmount the same directory a second time.
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return mounted_; }
  // Empty unless the mount failed.
  const std::string& failure() const { return failure_; }

 private:
  fs::path dir_;
  bool mounted_ = false;
  std::string failure_;
};

void write_file(const fs::path& path, const std::string& bytes) {
  // Binary, so that the bytes of other encodings and the CR LF of the old pages reach the disk
  // unchanged. A file that exists is replaced.
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// The whole file in one read: the large cases hold tens of megabytes.
std::string read_file(const fs::path& path) {
  std::error_code error;
  const auto size = fs::file_size(path, error);
  // A file that does not exist reads as empty. The checks on pages count on this: an empty text is
  // neither an old page nor a whole one, so a missing page fails them without a separate test.
  if (error) return {};
  std::string bytes(size, '\0');
  std::ifstream in(path, std::ios::binary);
  in.read(bytes.data(), static_cast<std::streamsize>(size));
  // Cuts the buffer to what was read, so a short read leaves no zero bytes at the end.
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

// Prints the name alone, which keeps the bytes of a case, control characters and broken encodings
// included, out of the test output.
void PrintTo(const BadInputCase& c, std::ostream* os) { *os << c.name; }

class BadInputTest : public ::testing::TestWithParam<BadInputCase> {};

TEST_P(BadInputTest, FailsCleanly) {
  // The order of the set-up matters. The inputs are recorded before the old pages are placed,
  // permissions are taken away only after everything has been written, and the names in the output
  // directory are recorded last, just before the run.
  const BadInputCase& c = GetParam();
  testing_support::InputDir in(default_cont_skel);
  testing_support::TempDir out_parent, scratch;

  // A good entry list comes first; the row's own bytes then replace it or go into another file.
  in.write("doc1.xml", default_doc1);
  if (!c.secret.empty()) in.write("secret.txt", c.secret);
  if (c.generate) in.write(c.file, c.generate());
  // The directory is known only now, so the placeholder in the bytes is filled in here. The rows
  // on external entities need it to name the secret file by its full path.
  if (!c.bytes.empty()) in.write(c.file, testing_support::with_dirs(c.bytes, in.dir()));
  // Recorded before the old pages are written. When the output directory is the input directory,
  // those pages land here too, and the run is expected to replace them, so they must not be among
  // the files that have to stay unchanged.
  std::vector<std::pair<std::string, std::string>> inputs;
  for (const auto& name : names_in(in.path())) inputs.emplace_back(name, read_file(in.path() / name));

  fs::path out = out_parent.path() / "out";
  // Declared after the temporary directories and so destroyed before them: the disk is unmounted
  // before its parent directory is cleared away.
  std::unique_ptr<SmallDisk> disk;
  switch (c.output) {
    // Two levels are missing, the output directory and its parent. The table expects success, so
    // the program has to create both.
    case Output::missing: out = out_parent.path() / "missing" / "out"; break;
    case Output::plain_file: write_file(out, "not a directory\n"); break;
    case Output::same_as_input: out = in.path(); break;
    case Output::small_disk:
      // GTEST_SKIP returns from the test, so nothing below runs for a skipped case.
      if (::geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
      // The constructor creates the directory itself and mounts over it, which is why this case
      // does not reach the default branch.
      disk = std::make_unique<SmallDisk>(out);
      if (!disk->mounted()) GTEST_SKIP() << "cannot mount a small file system here: " << disk->failure();
      break;
    default: fs::create_directory(out); break;
  }
  // False for the missing path and the plain file, which get no old pages and skip the comparison
  // of the directory before and after.
  const bool out_is_directory = fs::is_directory(out);
  if (out_is_directory) {
    // On the small disk this comes after the mount, so the old pages lie on that disk and not
    // hidden beneath it.
    write_file(out / "index.html", old_index);
    write_file(out / "a001.html", old_page);
  }
  if (c.output == Output::page_is_directory || c.output == Output::index_is_directory) {
    // The old page has to go first, because a directory cannot be created where a file of that
    // name stands.
    const fs::path blocker = out / (c.output == Output::page_is_directory ? "a001.html" : "index.html");
    fs::remove(blocker);
    fs::create_directory(blocker);
    // The file inside makes the directory non-empty, so neither a plain rmdir nor a rename over it
    // can clear it out of the way.
    write_file(blocker / "kept", kept_in_directory);
  }
  // Permission bits do not stop root from writing: as root, the run is made
  // as an unprivileged user, who may read the input but not write here.
  const passwd* run_as = nullptr;
  if (c.output == Output::read_only) {
    // Read and search for everybody, write for nobody. It is set only now, because the old pages
    // had to be written first.
    fs::permissions(out, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    if (::geteuid() == 0) {
      // Points to storage that the library owns and may reuse on the next lookup of a user, so no
      // other lookup should come between here and the run.
      run_as = ::getpwnam("nobody");
      if (!run_as) GTEST_SKIP() << "running as root and there is no user \"nobody\" to run as";
      const auto readable = fs::perms::others_read | fs::perms::group_read;
      // The other user must list and enter the input directory and read each file in it. The bits
      // are added to those present, so the owner keeps full access for the checks and the cleaning
      // up.
      fs::permissions(in.path(), readable | fs::perms::others_exec | fs::perms::group_exec, fs::perm_options::add);
      for (const auto& name : names_in(in.path())) fs::permissions(in.path() / name, readable, fs::perm_options::add);
    }
  }
  const std::set<std::string> before = out_is_directory ? names_in(out) : std::set<std::string>{};
  // The slash at the end lets the expected messages put a file name straight after the
  // placeholder, as in the one for index.html.
  const std::string out_dir = out.string() + "/";

  // The build tree may lie where the other user cannot reach it: that user
  // runs a copy of the program from the scratch directory.
  std::string program = FOLIANTH_GEN_PROGRAM;
  if (run_as) {
    program = scratch.file("folianth-gen");
    fs::copy_file(FOLIANTH_GEN_PROGRAM, program, fs::copy_options::overwrite_existing);
    fs::permissions(program, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
    // Search permission is enough to start a program whose path is known; the directory need not
    // be listed.
    fs::permissions(scratch.path(), fs::perms::others_exec | fs::perms::group_exec, fs::perm_options::add);
  }
  const Outcome outcome = cli_testing::run_program(program, {in.path().string(), out.string()}, scratch, run_as);
  // These two statuses mean that the switch of user or the start failed, not the program's work,
  // so the case is skipped. They are looked at only when another user was asked for; otherwise
  // they count as an ordinary wrong status.
  if (run_as && outcome.exited && outcome.status == exit_cannot_become_user)
    GTEST_SKIP() << "running as root and cannot run as \"nobody\"";
  if (run_as && outcome.exited && outcome.status == exit_cannot_start)
    GTEST_SKIP() << "running as root and \"nobody\" cannot start the program";

  // Must come before the check of the status, which means nothing for a process ended by a signal.
  ASSERT_TRUE(outcome.exited) << "ended by signal " << outcome.signal << "\n" << outcome.err;
  EXPECT_EQ(outcome.status, c.status) << outcome.err;
  // A message or detail that the row leaves empty is found in any text, so such a row asks nothing
  // of standard error here.
  for (const std::string& expected : {c.message, c.detail}) {
    const std::string text = testing_support::with_dirs(expected, in.dir(), out_dir);
    EXPECT_NE(outcome.err.find(text), std::string::npos) << "\"" << text << "\" not in:\n" << outcome.err;
  }

  // Every page is the old one or a whole new one; nothing else appeared.
  if (out_is_directory) {
    for (const std::string& name : names_in(out)) {
      SCOPED_TRACE(name);
      // Temporary files left behind by a failed run are caught here. A name is accepted if it was
      // there before, is a page name, or is the one other file the program may leave.
      EXPECT_TRUE(before.contains(name) || is_page_name(name) || name == ".folianth-run") << "stray file";
      // Skips the input files when both directories are the same, and the directory that stands in
      // a page's place, which is checked on its own below.
      if (!is_page_name(name) || fs::is_directory(out / name)) continue;
      const std::string bytes = read_file(out / name);
      EXPECT_TRUE(bytes == old_index || bytes == old_page || is_whole_page(bytes)) << bytes.substr(0, 200);
      if (!c.secret.empty()) {
        // Searches the old pages as well as the new ones, which is harmless, since neither old
        // text contains the marker.
        EXPECT_EQ(bytes.find(secret_marker), std::string::npos);
      }
    }
    // The other direction: a run may replace a page but not remove one, not even when it fails.
    for (const std::string& name : before) EXPECT_TRUE(fs::exists(out / name)) << name << " lost";
  }
  if (c.output == Output::page_is_directory || c.output == Output::index_is_directory) {
    const fs::path blocker = out / (c.output == Output::page_is_directory ? "a001.html" : "index.html");
    // The obstacle must still be a directory with its one file intact. A program that cleared it
    // away to make room for its page would fail here.
    EXPECT_TRUE(fs::is_directory(blocker));
    EXPECT_EQ(names_in(blocker), std::set<std::string>{"kept"});
    EXPECT_EQ(read_file(blocker / "kept"), kept_in_directory);
  }
  if (c.output == Output::plain_file) {
    EXPECT_EQ(read_file(out), "not a directory\n");
  }
  if (c.status == 0) {
    // For an output directory that did not exist before, this is the only check of the pages, as
    // the loop above is skipped. An old page does not pass, so success without writing is noticed.
    EXPECT_TRUE(is_whole_page(read_file(out / "index.html")));
    EXPECT_TRUE(is_whole_page(read_file(out / "a001.html")));
  }
  // Covers every input file, the secret one included, and matters most where the pages are written
  // into the same directory.
  for (const auto& [name, bytes] : inputs) EXPECT_EQ(read_file(in.path() / name), bytes) << name << " changed";
}

// Shared by the rows in which the entry list cannot be loaded. The place of the fault is left to
// each row's detail.
const std::string cant_open = "can't open {in}doc1.xml";
const std::string index_failed = "failed to load index-skel.xml";
const std::string cont_failed = "{in}cont-skel2.xml:1:";

INSTANTIATE_TEST_SUITE_P(
    Table, BadInputTest,
    ::testing::Values(
        // Malformed XML, the parser's place of the fault on the line below.
        BadInputCase{.name = "unclosed_tag", .bytes = "<list>\n<e><title>a</title></e>\n",
                     .message = cant_open, .detail = "doc1.xml:3:"},
        BadInputCase{.name = "mismatched_tag", .bytes = "<list>\n<e><title>a</e></title>\n</list>",
                     .message = cant_open, .detail = "doc1.xml:2:"},
        BadInputCase{.name = "unquoted_attribute", .bytes = "<list>\n<e id=1><title>a</title></e>\n</list>",
                     .message = cant_open, .detail = "doc1.xml:2:"},
        BadInputCase{.name = "mixed_attribute_quotes", .bytes = "<list>\n<e id=\"1'><title>a</title></e>\n</list>",
                     .message = cant_open, .detail = "doc1.xml:2:"},
        BadInputCase{.name = "two_root_elements", .bytes = "<list><e><title>a</title></e></list>\n<list/>\n",
                     .message = cant_open, .detail = "doc1.xml:2:"},
        BadInputCase{.name = "text_after_root", .bytes = "<list><e><title>a</title></e></list>\ntrailing\n",
                     .message = cant_open, .detail = "doc1.xml:2:"},
        BadInputCase{.name = "undeclared_entity", .bytes = "<list>\n<e><title>&nope;</title></e>\n</list>",
                     .message = cant_open, .detail = "doc1.xml:2:"},
        BadInputCase{.name = "character_reference_zero", .bytes = "<list>\n<e><title>&#0;</title></e>\n</list>",
                     .message = cant_open, .detail = "doc1.xml:2:"},
        BadInputCase{.name = "character_reference_surrogate",
                     .bytes = "<list>\n<e><title>&#xD800;</title></e>\n</list>",
                     .message = cant_open, .detail = "doc1.xml:2:"},
        BadInputCase{.name = "bare_less_than", .bytes = "<list>\n<e><title>a < b</title></e>\n</list>",
                     .message = cant_open, .detail = "doc1.xml:2:"},
        BadInputCase{.name = "bare_ampersand", .bytes = "<list>\n<e><title>a & b</title></e>\n</list>",
                     .message = cant_open, .detail = "doc1.xml:2:"},
        BadInputCase{.name = "index_skeleton_unclosed", .file = "index-skel.xml",
                     .bytes = "<html><body>\n<BLOCKQUOTE></body></html>", .message = index_failed,
                     .detail = "index-skel.xml:2:"},
        BadInputCase{.name = "content_skeleton_bare_ampersand", .file = "cont-skel2.xml",
                     .bytes = "<html><body><h1><mokuji/> & </h1><p><link/></p></body></html>",
                     .message = cont_failed, .detail = "error: failed to load cont-skel2.xml: "},

        // Bytes of another encoding than the declared one, and bytes that
        // code page 932 does not define.
        BadInputCase{.name = "utf8_declared_shift_jis_bytes",
                     .bytes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<list>\n<e><title>\x83\x65\x83\x58\x83\x67</title></e>\n</list>",
                     .message = cant_open, .detail = "doc1.xml:3:"},
        BadInputCase{.name = "shift_jis_declared_bad_trail_byte",
                     .bytes = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<list>\n<e><title>\x81\x7f</title></e>\n</list>",
                     .message = cant_open, .detail = "doc1.xml: error: "},
        BadInputCase{.name = "shift_jis_declared_lead_byte_without_trail_byte",
                     .bytes = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<list>\n<e><title>ab\x83</title></e>\n</list>",
                     .message = cant_open, .detail = "doc1.xml: error: "},
        BadInputCase{.name = "code_page_932_undefined_code",
                     .bytes = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<list>\n<e><title>\x85\x40</title></e>\n</list>",
                     .message = cant_open, .detail = "doc1.xml: error: "},
        BadInputCase{.name = "code_page_932_undefined_single_byte",
                     .bytes = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<list>\n<e><title>\xa0</title></e>\n</list>",
                     .message = cant_open, .detail = "doc1.xml: error: "},
        BadInputCase{.name = "index_skeleton_bad_code_page_932", .file = "index-skel.xml",
                     .bytes = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<html><body><p>\x81\x7f</p><BLOCKQUOTE/></body></html>",
                     .message = index_failed},
        BadInputCase{.name = "content_skeleton_bad_code_page_932", .file = "cont-skel2.xml",
                     .bytes = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<html><body><h1><mokuji/></h1><p>\x85\x40</p><p><link/></p></body></html>",
                     .message = "{in}cont-skel2.xml", .detail = "error: failed to load cont-skel2.xml: "},

        // Large input: big is not bad. Full size, as it takes seconds even
        // in a Debug or sanitizer build.
        BadInputCase{.name = "entry_list_of_50_megabytes", .generate = fifty_megabytes, .status = 0},
        BadInputCase{.name = "entry_list_of_100000_entries", .generate = hundred_thousand_entries, .status = 0},
        BadInputCase{.name = "elements_nested_10000_deep", .generate = nested_10000_deep, .message = cant_open,
                     .detail = "doc1.xml:3:"},
        BadInputCase{.name = "elements_nested_5000_deep_through_entities",
                     .generate = nested_5000_deep_through_entities, .status = 0},

        // Entity expansion bombs.
        BadInputCase{.name = "billion_laughs_in_text",
                     .bytes = billion_laughs("<list>\n<e><title>&lol9;</title></e>\n</list>\n"),
                     .message = cant_open, .detail = "doc1.xml:"},
        BadInputCase{.name = "billion_laughs_in_attribute",
                     .bytes = billion_laughs("<list>\n<e a=\"&lol9;\"><title>t</title></e>\n</list>\n"),
                     .message = cant_open, .detail = "doc1.xml:"},
        BadInputCase{.name = "billion_laughs_in_index_skeleton", .file = "index-skel.xml",
                     .bytes = billion_laughs("<html><body><p>&lol9;</p><BLOCKQUOTE/></body></html>"),
                     .message = index_failed},
        BadInputCase{.name = "quadratic_blowup", .generate = quadratic_blowup, .message = cant_open,
                     .detail = "doc1.xml:"},

        // External entities read nothing: the run goes on without them.
        BadInputCase{.name = "external_entity_by_path",
                     .bytes = "<!DOCTYPE list [<!ENTITY x SYSTEM \"{in}secret.txt\">]>\n<list>\n<e><title>t &x;</title><description>&x;</description></e>\n<e><title>&x;</title></e>\n</list>",
                     .status = 0, .secret = "SECRET-FROM-A-LOCAL-FILE\n"},
        BadInputCase{.name = "external_entity_by_url",
                     .bytes = "<!DOCTYPE list [<!ENTITY x SYSTEM \"file://{in}secret.txt\">]>\n<list>\n<e><title>t</title><description>&x;</description></e>\n<e><title>u</title></e>\n</list>",
                     .status = 0, .secret = "SECRET-FROM-A-LOCAL-FILE\n"},
        // The parameter entity is not read, so "x" stays undeclared.
        BadInputCase{.name = "external_parameter_entity",
                     .bytes = "<!DOCTYPE list [<!ENTITY % p SYSTEM \"secret.txt\"> %p;]>\n<list>\n<e><title>t &x;</title></e>\n<e><title>u</title></e>\n</list>",
                     .message = cant_open, .detail = "doc1.xml:3:", .secret = "<!ENTITY x \"SECRET-FROM-A-LOCAL-FILE\">"},
        BadInputCase{.name = "external_document_type",
                     .bytes = "<!DOCTYPE list SYSTEM \"secret.txt\">\n<list>\n<e><title>t &x;</title></e>\n<e><title>u</title></e>\n</list>",
                     .status = 0, .secret = "<!ENTITY x \"SECRET-FROM-A-LOCAL-FILE\">"},
        BadInputCase{.name = "external_entity_in_attribute",
                     .bytes = "<!DOCTYPE list [<!ENTITY x SYSTEM \"secret.txt\">]>\n<list>\n<e a=\"&x;\"><title>t</title></e>\n</list>",
                     .message = cant_open, .detail = "doc1.xml:3:", .secret = "SECRET-FROM-A-LOCAL-FILE\n"},
        BadInputCase{.name = "external_entity_in_content_skeleton", .file = "cont-skel2.xml",
                     .bytes = "<!DOCTYPE html [<!ENTITY x SYSTEM \"secret.txt\">]>\n<html><body><h1><mokuji/></h1><p>&x;</p><p><link/></p></body></html>",
                     .status = 0, .secret = "SECRET-FROM-A-LOCAL-FILE\n"},

        // Output directories that cannot take the manual.
        BadInputCase{.name = "output_directory_missing", .output = Output::missing, .status = 0},
        BadInputCase{.name = "output_directory_is_a_file", .output = Output::plain_file,
                     .message = "out: error: cannot create directory: File exists\n"},
        BadInputCase{.name = "output_directory_read_only", .output = Output::read_only,
                     .message = "{out}index.html"},
        BadInputCase{.name = "entry_page_is_a_directory", .output = Output::page_is_directory, .message = "{out}a001.html"},
        BadInputCase{.name = "index_page_is_a_directory", .output = Output::index_is_directory, .message = "{out}index.html"},
        BadInputCase{.name = "disk_full_at_index_page", .file = "index-skel.xml", .generate = big_index_skeleton,
                     .output = Output::small_disk, .message = "{out}index.html", .detail = "No space left"},
        BadInputCase{.name = "disk_full_at_entry_page", .generate = sixty_entries_of_4k,
                     .output = Output::small_disk, .message = "{out}a0", .detail = "No space left"},
        BadInputCase{.name = "output_directory_is_input_directory", .output = Output::same_as_input, .status = 0}),
    [](const ::testing::TestParamInfo<BadInputCase>& info) { return info.param.name; });

}  // namespace
