// folianth-gen run as a program: its options, its exit status and what it
// prints. Each run starts in a scratch working directory holding "in" (the
// input files) and "out", so the directories are named as a user types them.

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/cli/declared_skeletons.h"
#include "tests/cli/program_run.h"
#include "tests/cli/run_in_directory.h"
#include "tests/support/manual_input.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using cli_testing::Outcome;
using cli_testing::run_in;
using testing_support::with_dirs;

// The first entry's see-also names the second entry's title, so a run over this list has nothing
// to warn of. It is the default input of both tables below.
const std::string two_entries =
    "<list>\n<e><title>open</title><seealso>close</seealso></e>\n<e><title>close</title></e>\n</list>";
const std::string unmatched_reference = "<list>\n<e><title>open</title>\n<seealso>nope</seealso></e>\n</list>";
const std::string& index_skel = cli_testing::declared_index_skeleton;
const std::string& cont_skel = cli_testing::declared_content_skeleton;
// Compared by value to tell a file that is absent from one with odd content. XML 1.0 does not
// allow this character, so no case needs it as real input.
const std::string not_given = "\x01";  // a file the case leaves out

// A wrong command line prints this on standard error after its own error line. The first line is
// also how the --help text must begin.
const std::string usage =
    "usage: folianth-gen [OPTION]... INPUT_DIR OUTPUT_DIR\nTry 'folianth-gen --help' for more information.\n";
// FOLIANTH_VERSION must be a macro that expands to a string literal, since it is joined to its
// neighbours at compile time.
const std::string version =
    "folianth-gen " FOLIANTH_VERSION "\nCopyright (C) 2026 Folianth developers\nLicense: MIT (Expat) <https://opensource.org/licenses/MIT>\nThis is free software: you are free to change and redistribute it.\nThere is NO WARRANTY, to the extent permitted by law.\n";
// The directory is printed with one separator at its end, whether it was typed as "out" or "out/";
// the table has a case of each.
const std::string written_two = "wrote the manual of 2 entries to out/ (0 warnings)\n";
const std::string written_one_warning = "wrote the manual of 1 entry to out/ (1 warning)\n";
const std::string warning_line = "in/doc1.xml:3: warning: see-also reference \"nope\" matches no entry (a001.html)\n";

// The defaults describe a run over good input that exits with 0, so a case names only what
// differs. Designated initializers must follow the order of declaration: moving a field here
// breaks each case that names it out of the new order.
struct CliCase {
  std::string name;
  std::vector<std::string> args;
  int status = 0;
  std::string out{};
  std::string err{};
  // It stays false for a good run that writes to some other directory, such as "missing" or "-q",
  // since only "out" is looked at.
  bool written = false;  // "out/index.html" is there afterwards
  std::string doc1 = two_entries;
  std::string index = index_skel;
  std::string cont = cont_skel;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of CliCase.
// Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const CliCase& c, std::ostream* os) { *os << c.name; }

// The messages of these tables name the directories as a Linux run does;
// the Windows build's are compared with a Linux run's instead
// (scripts/compare-windows.sh).
#ifndef _WIN32
class FolianthGenTest : public ::testing::TestWithParam<CliCase> {};

TEST_P(FolianthGenTest, ExitStatusAndOutput) {
  const CliCase& c = GetParam();
  testing_support::TempDir work, scratch;
  fs::create_directory(work.path() / "in");
  fs::create_directory(work.path() / "out");
  // A text equal to not_given is skipped, so the program meets a missing file, not an empty or
  // broken one.
  for (const auto& [name, bytes] : {std::pair{"in/doc1.xml", c.doc1}, std::pair{"in/index-skel.xml", c.index},
                                    std::pair{"in/cont-skel2.xml", c.cont}})
    if (bytes != not_given) work.write(name, bytes);

  // The run starts inside work, so the relative names in the arguments lead to the files written
  // above, and messages can be compared word for word without the temporary path.
  const Outcome outcome = run_in(work.path(), c.args, scratch);
  EXPECT_EQ(outcome.status, c.status);
  EXPECT_EQ(outcome.out, c.out);
  EXPECT_EQ(outcome.err, c.err);
  // Compared both ways: a case that fails early also proves that no index.html was left in "out".
  EXPECT_EQ(work.exists("out/index.html"), c.written);
  // An empty directory name must not stand for the working directory.
  EXPECT_FALSE(work.exists("index.html"));
}

// Status 2 stands for a wrong command line, 1 for a problem or for a warning under -W, and 0 for
// the rest. Expected columns point just past the tag that doesn't match: "<e><title>open</e>"
// takes 3 + 7 + 4 + 4 = 18 columns, so the error is at 19. With three wide characters for "open"
// it is 3 + 7 + 6 + 4 = 20, so 21; with a tab in front and "abc" it is 8 + 3 + 7 + 3 + 4 = 25, so
// 26. Case names become test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, FolianthGenTest,
    ::testing::Values(
        // Wrong command lines: nothing is read or written.
        CliCase{.name = "no_arguments", .args = {}, .status = 2,
                .err = "folianth-gen: error: no input directory and no output directory given\n" + usage},
        CliCase{.name = "one_argument", .args = {"in"}, .status = 2,
                .err = "folianth-gen: error: no output directory given\n" + usage},
        CliCase{.name = "three_arguments", .args = {"in", "out", "extra"}, .status = 2,
                .err = "folianth-gen: error: one argument too many: 'extra'\n" + usage},
        CliCase{.name = "empty_input_directory", .args = {"", "out"}, .status = 2,
                .err = "folianth-gen: error: the input directory is an empty string\n" + usage},
        CliCase{.name = "empty_output_directory", .args = {"in", ""}, .status = 2,
                .err = "folianth-gen: error: the output directory is an empty string\n" + usage},
        CliCase{.name = "unknown_long_option", .args = {"--frobnicate", "in", "out"}, .status = 2,
                .err = "folianth-gen: error: unknown option '--frobnicate'\n" + usage},
        CliCase{.name = "option_with_a_value", .args = {"--quiet=yes", "in", "out"}, .status = 2,
                .err = "folianth-gen: error: option '--quiet' doesn't allow an argument\n" + usage},
        CliCase{.name = "abbreviation_with_a_value", .args = {"--qu=yes", "in", "out"}, .status = 2,
                .err = "folianth-gen: error: option '--quiet' doesn't allow an argument\n" + usage},
        CliCase{.name = "jobs_without_a_number", .args = {"in", "out", "-j"}, .status = 2,
                .err = "folianth-gen: error: option '-j' requires an argument\n" + usage},
        CliCase{.name = "jobs_long_without_a_number", .args = {"in", "out", "--jobs"}, .status = 2,
                .err = "folianth-gen: error: option '--jobs' requires an argument\n" + usage},
        CliCase{.name = "jobs_zero", .args = {"-j", "0", "in", "out"}, .status = 2,
                .err = "folianth-gen: error: invalid number of threads: '0' (a whole number from 1)\n" + usage},
        CliCase{.name = "jobs_not_a_number", .args = {"--jobs=many", "in", "out"}, .status = 2,
                .err = "folianth-gen: error: invalid number of threads: 'many' (a whole number from 1)\n" + usage},
        CliCase{.name = "unknown_short_option_among_known_ones", .args = {"-qx", "in", "out"}, .status = 2,
                .err = "folianth-gen: error: unknown option '-x'\n" + usage},
        CliCase{.name = "version", .args = {"--version"}, .out = version},
        CliCase{.name = "version_among_directories", .args = {"in", "--version", "out"},
                .out = version},

        // Runs that write the manual.
        CliCase{.name = "written", .args = {"in", "out"}, .out = written_two, .written = true},
        CliCase{.name = "directories_with_a_separator", .args = {"in/", "out/"}, .out = written_two, .written = true},
        CliCase{.name = "options_after_the_directories", .args = {"in", "out", "-q"}, .written = true},
        CliCase{.name = "quiet", .args = {"-q", "in", "out"}, .err = warning_line, .written = true,
                .doc1 = unmatched_reference},
        CliCase{.name = "quiet_long", .args = {"--quiet", "in", "out"}, .written = true},
        CliCase{.name = "quiet_abbreviated", .args = {"--qui", "in", "out"}, .written = true},
        CliCase{.name = "fatal_warnings_abbreviated", .args = {"--fatal", "in", "out"}, .status = 1,
                .out = written_one_warning, .err = warning_line, .written = true, .doc1 = unmatched_reference},
        CliCase{.name = "one_thread", .args = {"-j", "1", "in", "out"}, .out = written_two, .written = true},
        CliCase{.name = "threads_joined_to_the_letter", .args = {"-qj3", "in", "out"}, .written = true},
        CliCase{.name = "threads_long", .args = {"in", "--jobs=2", "out"}, .out = written_two, .written = true},
        CliCase{.name = "threads_long_abbreviated", .args = {"in", "--jo", "64", "out"}, .out = written_two,
                .written = true},
        CliCase{.name = "unmatched_seealso_warns", .args = {"in", "out"}, .out = written_one_warning,
                .err = warning_line, .written = true, .doc1 = unmatched_reference},
        CliCase{.name = "fatal_warnings_with_a_warning", .args = {"-W", "in", "out"}, .status = 1,
                .out = written_one_warning, .err = warning_line, .written = true, .doc1 = unmatched_reference},
        CliCase{.name = "fatal_warnings_long_with_a_warning", .args = {"--fatal-warnings", "in", "out"},
                .status = 1, .out = written_one_warning, .err = warning_line, .written = true,
                .doc1 = unmatched_reference},
        CliCase{.name = "fatal_warnings_without_a_warning", .args = {"-W", "in", "out"}, .out = written_two,
                .written = true},
        CliCase{.name = "quiet_and_fatal_warnings_in_one", .args = {"-qW", "in", "out"}, .status = 1,
                .err = warning_line, .written = true, .doc1 = unmatched_reference},
        // After "--" a name that looks like an option is a directory.
        CliCase{.name = "options_end_at_double_dash", .args = {"in", "--", "-q"},
                .out = "wrote the manual of 2 entries to -q/ (0 warnings)\n"},

        // Problems, one line each, placed at the file as the user named it.
        CliCase{.name = "entry_list_missing", .args = {"in", "out"}, .status = 1,
                .err = "in/doc1.xml: error: can't open in/doc1.xml: No such file or directory\n", .doc1 = not_given},
        CliCase{.name = "entry_list_malformed", .args = {"in", "out"}, .status = 1,
                .err = "in/doc1.xml:2:19: error: can't open in/doc1.xml: Opening and ending tag mismatch: title line 2 and e\n",
                .doc1 = "<list>\n<e><title>open</e>\n</list>"},
        CliCase{.name = "entry_not_an_element", .args = {"in", "out"}, .status = 1,
                .err = "in/doc1.xml:2: error: entry 2 is a comment, not an element\n",
                .doc1 = "<list><e><title>x</title></e>\n<!-- c --></list>"},
        CliCase{.name = "index_skeleton_malformed", .args = {"in", "out"}, .status = 1,
                .err = "in/index-skel.xml:2:4: error: failed to load index-skel.xml: Premature end of data in tag p line 2\n",
                .index = "<html><body><BLOCKQUOTE/>\n<p>"},
        CliCase{.name = "index_skeleton_missing", .args = {"in", "out"}, .status = 1,
                .err = "in/index-skel.xml: error: failed to load index-skel.xml: No such file or directory\n",
                .index = not_given},
        // Every input is checked before index.html is written.
        CliCase{.name = "content_skeleton_missing", .args = {"in", "out"}, .status = 1,
                .err = "in/cont-skel2.xml: error: failed to load cont-skel2.xml: No such file or directory\n",
                .cont = not_given},
        CliCase{.name = "index_skeleton_without_one_blockquote", .args = {"in", "out"}, .status = 1,
                .err = "in/index-skel.xml:2: error: index-skel.xml needs exactly 1 BLOCKQUOTE element, but 0 were found\n",
                .index = "<!-- the root element's line -->\n<html><body/></html>"},
        // Columns count as compilers count them: a wide character two, a tab
        // to the next multiple of eight.
        CliCase{.name = "column_after_wide_characters", .args = {"in", "out"}, .status = 1,
                .err = "in/doc1.xml:2:21: error: can't open in/doc1.xml: Opening and ending tag mismatch: title line 2 "
                       "and e\n",
                .doc1 = "<list>\n<e><title>日本語</e>\n</list>"},
        CliCase{.name = "column_after_a_tab", .args = {"in", "out"}, .status = 1,
                .err = "in/doc1.xml:2:26: error: can't open in/doc1.xml: Opening and ending tag mismatch: title line 2 "
                       "and e\n",
                .doc1 = "<list>\n\t<e><title>abc</e>\n</list>"},
        // A missing output directory is made, with its parents.
        CliCase{.name = "output_directory_missing", .args = {"in", "missing"},
                .out = "wrote the manual of 2 entries to missing/ (0 warnings)\n"},
        CliCase{.name = "output_directory_and_parents_missing", .args = {"in", "out/new/manual/"},
                .out = "wrote the manual of 2 entries to out/new/manual/ (0 warnings)\n"},
        CliCase{.name = "output_directory_under_a_file", .args = {"in", "in/doc1.xml/out"}, .status = 1,
                .err = "in/doc1.xml/out: error: cannot create directory: Not a directory\n"}),
    [](const ::testing::TestParamInfo<CliCase>& info) { return info.param.name; });
#endif

TEST(FolianthGenHelp, PrintsUsageOptionsAndExitStatusesOnStandardOutput) {
  testing_support::TempDir work, scratch;
  // The working directory is empty here, with no "in" and no skeletons, so help has to be printed
  // without reading any input.
  const Outcome help = run_in(work.path(), {"--help"}, scratch);
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  EXPECT_TRUE(help.out.starts_with("usage: folianth-gen [OPTION]... INPUT_DIR OUTPUT_DIR\n")) << help.out;
  // Only these parts are looked for, so the wording of the help text can change without touching
  // the test.
  for (const char* part : {"--quiet", "--fatal-warnings", "--prune", "--version", "Exit status:", "FILE:LINE"})
    EXPECT_NE(help.out.find(part), std::string::npos) << part;

  // One directory alone would be a usage error with status 2. The help option wins over that, also
  // when it comes after a directory, and prints the same text as the long form.
  const Outcome short_help = run_in(work.path(), {"in", "-h"}, scratch);
  EXPECT_EQ(short_help.status, 0);
  EXPECT_EQ(short_help.out, help.out);
}

// --prune after a run of two entries into a directory an earlier run of
// more entries filled, beside files of other names.
struct PruneCase {
  // The cases fill these fields by position, so a new field belongs at the end, with a default;
  // one put in between would shift the values of each case.
  std::string name;
  std::vector<std::string> args;
  int status;
  std::string out;
  // Holds names only, directories included and ".folianth-run" left out. The contents of the files
  // are not compared.
  std::set<std::string> left;  // what "out" holds afterwards
  std::string doc1 = two_entries;
  std::string err{};
};

void PrintTo(const PruneCase& c, std::ostream* os) { *os << c.name; }

#ifndef _WIN32

class PruneTest : public ::testing::TestWithParam<PruneCase> {};

const std::set<std::string> old_files{"a001.html", "a002.html",  "a003.html", "a010.html", "a1000.html",
                                      "a0100.html", "a12.html",  "a003.htm",  "b003.html", "index.html"};
// These are old_files without the three old pages, together with a5000.html, which the test makes
// as a directory.
const std::set<std::string> kept_by_prune{"a001.html", "a002.html", "a0100.html", "a12.html",
                                          "a003.htm",  "b003.html", "index.html", "a5000.html"};

// Both runs that prune and runs that must not go through here. "out" starts with the ten old files
// and one directory, and the set found after the run must equal the expected one, so a file
// removed wrongly fails as surely as one left behind.
TEST_P(PruneTest, RemovesExactlyThePagesBeyondTheLastEntry) {
  const PruneCase& c = GetParam();
  testing_support::TempDir work, scratch;
  fs::create_directory(work.path() / "in");
  fs::create_directory(work.path() / "out");
  work.write("in/doc1.xml", c.doc1);
  work.write("in/index-skel.xml", index_skel);
  work.write("in/cont-skel2.xml", cont_skel);
  for (const auto& name : old_files) work.write("out/" + name, "old\r\n");
  // A directory of a page's name is no page.
  fs::create_directory(work.path() / "out" / "a5000.html");

  const Outcome outcome = run_in(work.path(), c.args, scratch);
  EXPECT_EQ(outcome.status, c.status);
  EXPECT_EQ(outcome.out, c.out);
  EXPECT_EQ(outcome.err, c.err);
  std::set<std::string> left;
  // A file of this name in the output directory is not a page of the manual, so it is kept out of
  // the comparison.
  for (const auto& item : fs::directory_iterator(work.path() / "out"))
    if (item.path().filename() != ".folianth-run") left.insert(item.path().filename().string());
  EXPECT_EQ(left, c.left);
}

// Takes the set by value, so old_files itself stays as it is. It is for cases where nothing is
// removed; kept_by_prune already has the directory in it.
std::set<std::string> with_directory(std::set<std::string> names) {
  names.insert("a5000.html");
  return names;
}

// `names` and the pages of a run of `entries` entries.
std::set<std::string> with_pages(std::set<std::string> names, int entries) {
  // Numbers are padded to at least three digits: 7 gives a007.html, 12 gives a012.html and 1000
  // gives a1000.html. The size is tested before the subtraction because the type is unsigned, and
  // 3 - 4 would wrap to a huge count of zeros. Names already in the set, such as a001.html, are
  // not added twice.
  for (int i = 1; i <= entries; ++i) {
    const std::string number = std::to_string(i);
    names.insert("a" + std::string(number.size() < 3 ? 3 - number.size() : 0, '0') + number + ".html");
  }
  return names;
}

// The titles t1, t2 and so on are all different and no entry has a see-also, so a run over the
// list gives no warning of an unmatched reference.
std::string entry_list(int entries) {
  std::string list = "<list>";
  for (int i = 1; i <= entries; ++i) list += "<e><title>t" + std::to_string(i) + "</title></e>";
  return list + "</list>";
}

// The count of 3 is the same with and without --prune, as both speak of the same pages. The
// failing case shows that old pages stay when the input can't be read, even though --prune was
// given. With 1001 entries, 3, 10 and 1000 are all numbers of current pages, and a5000.html,
// though beyond the last entry, is a directory, so 0 are removed.
INSTANTIATE_TEST_SUITE_P(
    Table, PruneTest,
    ::testing::Values(
        PruneCase{"pruned", {"--prune", "in", "out"}, 0, written_two + "removed 3 old pages\n", kept_by_prune},
        PruneCase{"pruned_quietly", {"-q", "--prune", "in", "out"}, 0, "", kept_by_prune},
        // Without --prune they are warned of, once.
        PruneCase{"kept_without_prune", {"in", "out"}, 0, "wrote the manual of 2 entries to out/ (1 warning)\n",
                  with_directory(old_files), two_entries,
                  "out/: warning: 3 pages of an earlier run are left, which no link reaches (the first is a003.html): --prune removes them\n"},
        PruneCase{"kept_when_the_run_fails", {"--prune", "in", "out"}, 1, "", with_directory(old_files), "<list>",
                  "in/doc1.xml:1:7: error: can't open in/doc1.xml: Premature end of data in tag list line 1\n"},
        // a1000.html is entry 1000's own page in a run of 1001 entries.
        PruneCase{"nothing_to_prune_for_a_larger_run", {"--prune", "in", "out"}, 0,
                  "wrote the manual of 1001 entries to out/ (0 warnings)\nremoved 0 old pages\n",
                  with_pages(with_directory(old_files), 1001), entry_list(1001)}),
    [](const ::testing::TestParamInfo<PruneCase>& info) { return info.param.name; });
#endif

}  // namespace

namespace {

// --html5 writes the pages for today's web; a run without it writes them as
// always, also over pages of a run with it, and the other way round.
TEST(FolianthGenHtml5, PagesInUtf8WithADoctypeTheirCharsetAndTheirTitles) {
  // Only "in" is made here: the first run has to create "out" itself.
  testing_support::TempDir work, scratch;
  fs::create_directory(work.path() / "in");
  // The title is written as Shift_JIS bytes, matching the declared encoding. A hex escape takes in
  // every hex digit that follows, so a letter from a to f straight after one of these would change
  // the byte; here a backslash or "<" follows each.
  work.write("in/doc1.xml", "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<list>\n<e><title>\x8a\x4a\x82\xad</title>"
                            "<seealso>close</seealso></e>\n<e><title>close</title></e>\n</list>");
  work.write("in/index-skel.xml",
             "<html lang=\"ja\"><head><meta charset=\"Shift_JIS\"/><title>Index</title></head><body><BLOCKQUOTE/></body></html>");
  // The charset is declared in the http-equiv form here and in the short form in the index
  // skeleton, so both forms have to be recognised and replaced under --html5.
  work.write("in/cont-skel2.xml",
             "<html lang=\"ja\"><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\"/>"
             "<title>Manual</title></head><body><h1><mokuji/></h1><p><link/></p></body></html>");
  // The index keeps the title of its skeleton. Each entry adds a link and a <br/> inside
  // BLOCKQUOTE, in the order of the list, and lines end in CR LF.
  const std::string html5_index =
      "<!DOCTYPE html>\r\n<html lang=\"ja\"><head><meta charset=\"UTF-8\"/><title>Index</title></head><body><BLOCKQUOTE>"
      "<a href=\"a001.html\">開く</a><br/><a href=\"a002.html\">close</a><br/></BLOCKQUOTE></body></html>\r\n";
  // On a content page the entry's title is put before the skeleton's, with a dash between them:
  // "開く" and "Manual" give "開く — Manual".
  const std::string html5_first =
      "<!DOCTYPE html>\r\n<html lang=\"ja\"><head><meta charset=\"UTF-8\"/><title>開く — Manual</title></head><body>"
      "<h1>開く</h1><p><a href=\"a002.html\">close</a></p></body></html>\r\n";
  // Without --html5 there is no doctype, the meta element and the title stay as the skeleton has
  // them, and the heading holds the same bytes as the input.
  const std::string classic_first =
      "<html lang=\"ja\"><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\"/>"
      "<title>Manual</title></head><body><h1>\x8a\x4a\x82\xad</h1><p><a href=\"a002.html\">close</a></p></body></html>\r\n";

  // Two rounds are needed to cover both directions. In the first, the --html5 run fills a new
  // directory and the plain run writes over its pages; only in the second does an --html5 run
  // write over plain pages.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(run_in(work.path(), {"--html5", "in", "out"}, scratch).status, 0);
    EXPECT_EQ(work.read("out/index.html"), html5_index);
    EXPECT_EQ(work.read("out/a001.html"), html5_first);
    EXPECT_TRUE(work.read("out/a002.html").starts_with("<!DOCTYPE html>\r\n"));
    EXPECT_TRUE(work.read("out/a002.html").find("<title>close — Manual</title>") != std::string::npos);

    EXPECT_EQ(run_in(work.path(), {"in", "out"}, scratch).status, 0);
    EXPECT_EQ(work.read("out/a001.html"), classic_first);
    // Checks that the plain run replaced the index as well as the pages, leaving no doctype from
    // the run before it.
    EXPECT_FALSE(work.read("out/index.html").starts_with("<!DOCTYPE"));
  }
}

}  // namespace
