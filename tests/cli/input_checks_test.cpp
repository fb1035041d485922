// What folianth-gen checks of its input before it writes: a run that fails on
// its input leaves the output directory byte for byte as it was; and the
// warnings an author wants, each on its line and counted in the summary.

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/cli/declared_skeletons.h"
#include "tests/cli/run_in_directory.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using cli_testing::Outcome;
using cli_testing::run_in;

// These tests run the program as a user would, from a working directory holding "in" and "out",
// and compare exit status, standard output and standard error with whole expected texts. Two
// table-driven tests share the helpers. The refused cases swap or remove one input file,
// photograph the output directory before the run and compare it afterwards. The warning cases
// supply the input files, old pages and arguments, and expect the manual to be written whatever
// the exit status is. The list below is the default entry list of both: its one see-also finds its
// entry, so by itself it gives no warning.
const std::string two_entries =
    "<list>\n<e><title>open</title><seealso>close</seealso></e>\n<e><title>close</title></e>\n</list>";
// U+0001 may not occur in an XML 1.0 document, so no input a case would want to write can be
// mistaken for this mark. The test compares it by value, which keeps a missing file apart from a
// file with bad content.
const std::string not_given = "\x01";  // a file the case leaves out

// Everything about a file that a run could change.
struct FileState {
  // Type and mode are compared besides the bytes, so a file turned into a link or given other
  // permissions counts as changed even if its content reads the same.
  fs::file_type type{};
  std::string bytes;
  mode_t mode = 0;
  // A page written to a temporary file and renamed over the old one gets another inode, so the
  // replacement shows even when the new bytes equal the old ones.
  ino_t inode = 0;
  // Rewriting a file in place keeps its inode, but moves this time. It is compared to the
  // nanosecond because a run can easily start and end within one second of the setup.
  timespec modified{};
  bool operator==(const FileState& other) const {
    return type == other.type && bytes == other.bytes && mode == other.mode && inode == other.inode &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
  }
};

// GoogleTest calls this for the values of the two maps when they differ. The cut at 80 bytes keeps
// a failure message readable when whole pages are involved.
void PrintTo(const FileState& state, std::ostream* os) { *os << state.bytes.substr(0, 80); }

// Walks everything below dir and keys each item by its path relative to the working directory,
// such as "out/notes/kept.txt". Because the result is a map, comparing two of them finds files
// that were added or removed as well as files that were changed.
std::map<std::string, FileState> state_of(const testing_support::TempDir& work, const fs::path& dir) {
  std::map<std::string, FileState> states;
  for (const auto& item : fs::recursive_directory_iterator(dir)) {
    // With lstat a symbolic link is described itself and not its target, in agreement with
    // symlink_status below. If one of them followed links, type and inode could belong to
    // different files.
    struct stat info {};
    ::lstat(item.path().c_str(), &info);
    FileState state{item.symlink_status().type(), {}, info.st_mode, info.st_ino, info.st_mtim};
    const std::string name = fs::relative(item.path(), work.path()).string();
    // Only regular files have bytes to read. Directories and links keep an empty string and are
    // compared by their other fields, so a file made in or removed from "notes" still shows
    // through that directory's modification time.
    if (state.type == fs::file_type::regular) state.bytes = work.read(name);
    states[name] = state;
  }
  return states;
}

// A run refused on its input, into an output directory that an earlier run
// filled.
struct RefusedCase {
  // Becomes the last part of the test's name through the lambda at the end of the table.
  // GoogleTest accepts only letters, digits and underscores there, and the names within a table
  // must differ.
  std::string name;
  // Relative to "in". The test has already written sound versions of all three inputs, so this
  // file is the only reason for the refusal.
  std::string file;   // the input file of the case: "doc1.xml", ...
  std::string bytes;  // not_given: the file is not there
  std::string err;    // the one line on standard error
};

// Makes GoogleTest show a case by its name instead of dumping its fields or raw bytes.
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class RefusedRunTest : public ::testing::TestWithParam<RefusedCase> {};

// Sets up sound input, spoils one file, fills "out", then runs the program between two snapshots.
// The checks are EXPECTs, so a run with the wrong message still reports whether it touched the
// output directory.
TEST_P(RefusedRunTest, LeavesTheOutputDirectoryByteForByteAsItWas) {
  const RefusedCase& c = GetParam();
  // The runner gets a scratch directory of its own, apart from the working directory, so nothing
  // put there can appear in the comparison of "out".
  testing_support::TempDir work, scratch;
  fs::create_directories(work.path() / "in");
  fs::create_directories(work.path() / "out" / "notes");
  work.write("in/doc1.xml", two_entries);
  work.write("in/index-skel.xml", cli_testing::declared_index_skeleton);
  work.write("in/cont-skel2.xml", cli_testing::declared_content_skeleton);
  // Removing the file works because the sound version was written just above. In the other branch
  // the case's bytes overwrite that version.
  if (c.bytes == not_given) fs::remove(work.path() / "in" / c.file);
  else work.write("in/" + c.file, c.bytes);
  // The old pages end their lines in CR LF and are compared as raw bytes, so a change of line ends
  // alone would fail the test.
  work.write("out/index.html", "old index\r\n");
  work.write("out/a001.html", "old page\r\n");
  // The entry list has two entries, so page 7 belongs to no entry of this run. It has to survive a
  // refused run just as the pages that a successful run would replace.
  work.write("out/a007.html", "an older run's page\r\n");
  work.write("out/notes/kept.txt", "kept\n");
  // What a killed run left: only a run that goes on to write removes it.
  work.write("out/.a001.html.Ab12Cd", "a killed run's page\r\n");
  // Must come after the last write to "out" and before the run. Taken any earlier, the setup's own
  // writes would count as changes.
  const auto before = state_of(work, work.path() / "out");

  // The directories are passed as relative names and the program runs inside the working
  // directory. That is why the expected messages can say "in/doc1.xml" without knowing the
  // temporary directory's name.
  const Outcome outcome = run_in(work.path(), {"in", "out"}, scratch);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.out, "");
  // Compared as a whole, not searched: a second message, or a warning printed ahead of the error,
  // fails the case too.
  EXPECT_EQ(outcome.err, c.err + "\n");
  EXPECT_EQ(state_of(work, work.path() / "out"), before);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RefusedRunTest,
    ::testing::Values(
        RefusedCase{"entry_list_missing", "doc1.xml", not_given,
                    "in/doc1.xml: error: can't open in/doc1.xml: No such file or directory"},
        RefusedCase{"entry_list_malformed", "doc1.xml", "<list>\n<e><title>open</e>\n</list>",
                    "in/doc1.xml:2:19: error: can't open in/doc1.xml: Opening and ending tag mismatch: title line 2 and e"},
        RefusedCase{"entry_without_title", "doc1.xml", "<list>\n<e><title>a</title></e>\n<e/>\n</list>",
                    "in/doc1.xml:3: error: entry 2 <e> has no child nodes (the first child node is the entry's title)"},
        RefusedCase{"index_skeleton_missing", "index-skel.xml", not_given,
                    "in/index-skel.xml: error: failed to load index-skel.xml: No such file or directory"},
        RefusedCase{"index_skeleton_malformed", "index-skel.xml", "<html><body><BLOCKQUOTE/>\n<p>",
                    "in/index-skel.xml:2:4: error: failed to load index-skel.xml: Premature end of data in tag p line 2"},
        RefusedCase{"index_skeleton_with_two_blockquotes", "index-skel.xml",
                    "<html><body>\n<BLOCKQUOTE/>\n<BLOCKQUOTE/>\n</body></html>",
                    "in/index-skel.xml:3: error: index-skel.xml needs exactly 1 BLOCKQUOTE element, but 2 were found (lines 2, 3)"},
        RefusedCase{"blockquote_in_a_script", "index-skel.xml",
                    "<html><head><script>\nvar links = '<BLOCKQUOTE/>';</script></head><body/></html>",
                    "in/index-skel.xml:2: error: placeholder <BLOCKQUOTE> is inside a <script> element: inside script and style the entry list's text would become script or style as it stands, so this skeleton cannot be used"},
        RefusedCase{"content_skeleton_missing", "cont-skel2.xml", not_given,
                    "in/cont-skel2.xml: error: failed to load cont-skel2.xml: No such file or directory"},
        RefusedCase{"content_skeleton_malformed", "cont-skel2.xml", "<html><body><h1><mokuji/></h1>\n<p><link/></body>",
                    "in/cont-skel2.xml:2:18: error: failed to load cont-skel2.xml: Opening and ending tag mismatch: p line 2 and body"},
        RefusedCase{"title_in_a_script", "cont-skel2.xml",
                    "<html><body><script>var t=\"<mokuji/>\";</script><p><link/></p></body></html>",
                    "in/cont-skel2.xml:1: error: placeholder <mokuji> is inside a <script> element: inside script and style the entry list's text would become script or style as it stands, so this skeleton cannot be used"},
        RefusedCase{"title_as_the_root", "cont-skel2.xml", "<?xml version=\"1.0\"?>\n<mokuji><link/></mokuji>",
                    "in/cont-skel2.xml:2: error: placeholder <mokuji> is the root element: replaced by an entry's content it would leave the page without a root element, so this skeleton cannot be used"},
        RefusedCase{"links_as_the_root", "cont-skel2.xml", "<link><mokuji/></link>",
                    "in/cont-skel2.xml:1: error: placeholder <link> is the root element: replaced by an entry's content it would leave the page without a root element, so this skeleton cannot be used"},
        // Any letter case, any depth, a prefix of its own: still a script or
        // a style to a browser.
        RefusedCase{"links_in_a_style_in_capitals", "cont-skel2.xml",
                    "<html><head><STYLE>\n/* <link/> */</STYLE></head><body><h1><mokuji/></h1></body></html>",
                    "in/cont-skel2.xml:2: error: placeholder <link> is inside a <STYLE> element: inside script and style the entry list's text would become script or style as it stands, so this skeleton cannot be used"},
        RefusedCase{"description_deep_in_a_prefixed_script", "cont-skel2.xml",
                    "<html xmlns:h=\"http://www.w3.org/1999/xhtml\"><body><h:Script><b>\n<rdescription/></b></h:Script><p><link/></p></body></html>",
                    "in/cont-skel2.xml:2: error: placeholder <rdescription> is inside a <h:Script> element: inside script and style the entry list's text would become script or style as it stands, so this skeleton cannot be used"}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

// The warnings of a run that writes the manual.
struct WarningCase {
  // The cases fill this struct by position, so the order of the fields is part of the table. A
  // case that changes a late field has to spell out all those before it:
  // title_three_times_names_the_first repeats the skeletons, the old pages, the arguments and the
  // status only to reach the 4 entries. A new field is best added at the end, with a default.
  std::string name;
  // Unlike the refused cases, each line here brings its own newline, because there may be none,
  // one or several. The text is compared whole, so the order of the warnings matters as well.
  std::string err;  // the warnings on standard error, one line each
  // Stated apart from err so that the summary is checked on its own. It counts warnings, not the
  // things they tell of: two pages left by an earlier run make one warning.
  std::size_t count = 0;
  std::string doc1 = two_entries;
  std::string index = cli_testing::declared_index_skeleton;
  std::string cont = cli_testing::declared_content_skeleton;
  // Names of pages put into "out" beforehand. In pages_of_a_larger_run the two entries take
  // a001.html and a002.html, so a003.html and a010.html are left over and counted as 2. The names
  // a0030.html and index.htm do not count, and the first page told is a003.html although a010.html
  // was written earlier.
  std::vector<std::string> old_pages{};  // in "out" before the run
  // Replaced as a whole by a case that needs an option, so such a case has to name both
  // directories again.
  std::vector<std::string> args{"in", "out"};
  // With -W this is 1 although the manual is written, so the status alone does not tell a refused
  // run from one that only had warnings.
  int status = 0;
  // The number of entries in doc1, as the summary should give it. It is not derived from doc1, so
  // a case with another number of entries must set it.
  std::size_t entries = 2;
};

void PrintTo(const WarningCase& c, std::ostream* os) { *os << c.name; }

class WarningTest : public ::testing::TestWithParam<WarningCase> {};

// Writes the three inputs and any old pages, runs the program once and compares status, warnings
// and summary exactly. The same checks serve the cases without a warning, where standard error
// must be empty and the summary must still count 0.
TEST_P(WarningTest, IsGivenOnItsLineAndCounted) {
  const WarningCase& c = GetParam();
  testing_support::TempDir work, scratch;
  fs::create_directories(work.path() / "in");
  fs::create_directories(work.path() / "out");
  work.write("in/doc1.xml", c.doc1);
  work.write("in/index-skel.xml", c.index);
  work.write("in/cont-skel2.xml", c.cont);
  for (const std::string& page : c.old_pages) work.write("out/" + page, "old\r\n");

  const Outcome outcome = run_in(work.path(), c.args, scratch);
  EXPECT_EQ(outcome.status, c.status);
  EXPECT_EQ(outcome.err, c.err);
  // The singular is used for exactly 1 and the plural otherwise, 0 included: the default entry
  // list without a warning gives "wrote the manual of 2 entries to out/ (0 warnings)".
  EXPECT_EQ(outcome.out, "wrote the manual of " + std::to_string(c.entries) + (c.entries == 1 ? " entry" : " entries") +
                            " to out/ (" + std::to_string(c.count) + (c.count == 1 ? " warning" : " warnings") + ")\n");
  // Each case has at least two entries and none puts a002.html among its old pages, so this file
  // can only come from the run. It shows that pages are written even where the expected status is
  // 1.
  EXPECT_TRUE(work.exists("out/a002.html"));
}

const std::string head_without_charset = "<head><title>t</title></head>";

std::string content_with_head(const std::string& head) {
  return "<html lang=\"ja\">\n" + head + "\n<body><h1><mokuji/></h1><p><link/></p></body></html>";
}

// Only the text after "warning: ". The cases put the place in front and the newline behind, since
// the same words serve a head without a declaration and one whose declaration stands in the body.
const std::string no_charset_in_the_head =
    "the head declares no charset: the pages are written in Shift_JIS, so write <meta http-equiv=\"Content-Type\" "
    "content=\"text/html; charset=Shift_JIS\"/> in the head";

// Also without place and newline. When both skeletons lack the language the text is expected
// twice, once for each file.
const std::string no_language =
    "the html element declares no language: screen readers choose their voice by it, so write <html lang=\"ja\"> "
    "(or the pages' language)";

// Builds a complete line, newline included, so results can be joined directly. The name is quoted
// as the skeleton spells it, hence "UTF-8" in one case and "utf-8" in another.
std::string wrong_charset(const std::string& place, const std::string& name) {
  return place + ": warning: charset \"" + name +
         "\" is declared, but the pages are written in Shift_JIS: write charset=Shift_JIS\n";
}

INSTANTIATE_TEST_SUITE_P(
    Table, WarningTest,
    ::testing::Values(
        WarningCase{"none", ""},
        // Titles: the see-also links reach only the first entry of a title.
        WarningCase{"title_twice",
                    "in/doc1.xml:4: warning: title \"open\" is the same as the entry's on line 2: see-also links reach only the first entry\n",
                    1, "<list>\n<e><title>open</title></e>\n\n<e><title>open</title></e>\n</list>"},
        WarningCase{"title_three_times_names_the_first",
                    "in/doc1.xml:3: warning: title \"x\" is the same as the entry's on line 1: see-also links reach only the first entry\nin/doc1.xml:4: warning: title \"x\" is the same as the entry's on line 1: see-also links reach only the first entry\n",
                    2, "<list><e><title>x</title></e>\n<e><title>y</title></e>\n<e><title>x</title></e>\n<e><title>x</title></e></list>",
                    cli_testing::declared_index_skeleton, cli_testing::declared_content_skeleton, {}, {"in", "out"}, 0, 4},
        // C1 control characters, which browsers show as characters of
        // Windows-1252.
        WarningCase{"c1_character_in_a_title",
                    "in/doc1.xml:2: warning: <title> holds the control character U+0080: browsers show it as \"€\"\n",
                    1, "<list>\n<e><title>price \xc2\x80</title></e>\n<e><title>b</title></e>\n</list>"},
        WarningCase{"c1_reference_in_a_description_under_markup",
                    "in/doc1.xml:3: warning: <description> holds the control character U+0085: browsers show it as \"…\"\n",
                    1, "<list>\n<e><title>a</title></e>\n<e><title>b</title><description>see <i>&#x85;</i></description></e>\n</list>",
                    cli_testing::declared_index_skeleton,
                    "<html lang=\"ja\">" + cli_testing::declared_head + "<body><h1><mokuji/></h1><rdescription/></body></html>"},
        // A text no page shows warns of nothing: a child no placeholder
        // takes, or one whose placeholder the skeleton lacks.
        WarningCase{"c1_character_where_no_page_shows_it", "", 0,
                    "<list>\n<e><title>a</title><note>\xc2\x9f</note><description>\xc2\x9f</description></e>\n<e><title>b</title></e>\n</list>"},
        WarningCase{"c1_character_without_a_glyph",
                    "in/doc1.xml:1: warning: <seealso> holds the control character U+0081: browsers show nothing for it\nin/doc1.xml:1: warning: see-also reference \"a\xc2\x81\" matches no entry (a001.html)\n",
                    2, "<list><e><title>a</title><seealso>a\xc2\x81</seealso></e><e><title>b</title></e></list>"},
        // A placeholder that occurs twice fills nothing, wherever it stands:
        // told with the first page that came to fill it.
        WarningCase{"placeholder_twice",
                    "in/cont-skel2.xml:3: warning: placeholder <rfile> occurs 2 times (lines 2, 3): not exactly once when a page comes to fill it, it is left unfilled on some pages (the first is a002.html)\n",
                    1, "<list>\n<e><title>open</title><seealso>close</seealso></e>\n<e><title>close</title><file>io</file></e>\n</list>", cli_testing::declared_index_skeleton,
                    "<html lang=\"ja\">" + cli_testing::declared_head + "<body><h1><mokuji/></h1>\n<rfile/>\n<rfile/><p><link/></p></body></html>"},
        WarningCase{"link_in_the_head_besides_the_placeholder",
                    "in/cont-skel2.xml:2: warning: placeholder <link> occurs 2 times (lines 1, 2): not exactly once when a page comes to fill it, it is left unfilled on some pages (the first is a001.html)\n",
                    1, two_entries, cli_testing::declared_index_skeleton,
                    "<html lang=\"ja\"><head><meta charset=\"Shift_JIS\"/><link rel=\"stylesheet\" href=\"s.css\"/></head>\n<body><h1><mokuji/></h1><p><link/></p></body></html>"},
        // The code page the skeletons declare.
        WarningCase{"head_without_charset",
                    "in/cont-skel2.xml:2: warning: " + no_charset_in_the_head + "\n", 1,
                    two_entries, cli_testing::declared_index_skeleton, content_with_head(head_without_charset)},
        WarningCase{"no_head",
                    "in/index-skel.xml:1: warning: no head element, so no charset is declared: the pages are written in Shift_JIS, so write <head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\"/></head>\n",
                    1, two_entries, "<html lang=\"ja\"><body><BLOCKQUOTE/></body></html>"},
        WarningCase{"meta_charset_utf8", wrong_charset("in/cont-skel2.xml:2", "UTF-8"), 1, two_entries,
                    cli_testing::declared_index_skeleton, content_with_head("<head><meta charset=\"UTF-8\"/></head>")},
        WarningCase{"http_equiv_in_other_letter_case_with_utf8", wrong_charset("in/index-skel.xml:2", "utf-8"), 1,
                    two_entries,
                    "<html lang=\"ja\">\n<HEAD><Meta HTTP-EQUIV=\"content-type\" Content=\"text/html;charset=utf-8\"/></HEAD><body><BLOCKQUOTE/></body></html>"},
        WarningCase{"declaration_outside_the_head_counts_for_nothing",
                    "in/cont-skel2.xml:2: warning: " + no_charset_in_the_head + "\n", 1,
                    two_entries, cli_testing::declared_index_skeleton,
                    "<html lang=\"ja\">\n<head/><body><meta charset=\"Shift_JIS\"/><h1><mokuji/></h1><p><link/></p></body></html>"},
        // A browser goes by the first declaration.
        WarningCase{"first_declaration_counts", wrong_charset("in/cont-skel2.xml:2", "utf-8"), 1, two_entries,
                    cli_testing::declared_index_skeleton,
                    content_with_head("<head><meta charset=\"utf-8\"/><meta charset=\"Shift_JIS\"/></head>")},
        WarningCase{"every_name_of_code_page_932", "", 0, two_entries,
                    "<html lang=\"ja\"><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=MS_Kanji\"/></head><body><BLOCKQUOTE/></body></html>",
                    "<html lang=\"ja\"><head><meta charset=\" windows-31j \"/><meta http-equiv=\"Content-Type\" content='text/html; charset=\"CP932\"'/><meta charset=\"shift-jis\"/></head><body><h1><mokuji/></h1><p><link/></p></body></html>"},
        // An html5 page declares UTF-8 whatever its skeleton says.
        WarningCase{"no_charset_warning_with_html5", "", 0, two_entries, "<html lang=\"ja\"><body><BLOCKQUOTE/></body></html>",
                    content_with_head("<head><meta charset=\"EUC-JP\"/></head>"), {}, {"--html5", "in", "out"}},
        // The language the skeletons' html element declares.
        WarningCase{"html_without_lang",
                    "in/cont-skel2.xml:2: warning: " + no_language + "\n", 1, two_entries,
                    cli_testing::declared_index_skeleton,
                    "<!-- the page -->\n<html>" + cli_testing::declared_head + "<body><h1><mokuji/></h1></body></html>"},
        WarningCase{"html_in_capitals_without_lang_in_both",
                    "in/index-skel.xml:1: warning: " + no_language + "\nin/cont-skel2.xml:1: warning: " + no_language +
                        "\n",
                    2, two_entries, "<HTML>" + cli_testing::declared_head + "<body><BLOCKQUOTE/></body></HTML>",
                    "<Html>" + cli_testing::declared_head + "<body><h1><mokuji/></h1></body></Html>"},
        WarningCase{"lang_empty_or_xml_lang_counts", "", 0, two_entries,
                    "<html lang=\"\">" + cli_testing::declared_head + "<body><BLOCKQUOTE/></body></html>",
                    "<html xml:lang=\"ja\">" + cli_testing::declared_head + "<body><h1><mokuji/></h1></body></html>"},
        WarningCase{"no_html_element_no_warning", "", 0, two_entries,
                    "<div>" + cli_testing::declared_head + "<BLOCKQUOTE/></div>",
                    cli_testing::declared_content_skeleton},
        // Pages an earlier, larger run left.
        WarningCase{"pages_of_a_larger_run",
                    "out/: warning: 2 pages of an earlier run are left, which no link reaches (the first is a003.html): --prune removes them\n",
                    1, two_entries, cli_testing::declared_index_skeleton, cli_testing::declared_content_skeleton,
                    {"a010.html", "a003.html", "a0030.html", "index.htm"}},
        // Each kind in its place, and -W holds the manual to none.
        WarningCase{"every_kind_in_order_and_fatal",
                    "in/index-skel.xml:1: warning: no head element, so no charset is declared: the pages are written in Shift_JIS, so write <head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\"/></head>\n" +
                        wrong_charset("in/cont-skel2.xml:2", "EUC-JP") +
                        "in/doc1.xml:2: warning: see-also reference \"nope\" matches no entry (a001.html)\nin/doc1.xml:3: warning: title \"a\" is the same as the entry's on line 2: see-also links reach only the first entry\nout/: warning: 1 page of an earlier run is left, which no link reaches (a009.html): --prune removes them\n",
                    5, "<list>\n<e><title>a</title><seealso>nope</seealso></e>\n<e><title>a</title></e>\n</list>",
                    "<html lang=\"ja\"><body><BLOCKQUOTE/></body></html>",
                    content_with_head("<head><meta charset=\"EUC-JP\"/></head>"), {"a009.html"}, {"-W", "in", "out"},
                    1}),
    [](const ::testing::TestParamInfo<WarningCase>& info) { return info.param.name; });

}  // namespace
