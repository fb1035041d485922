// A whole run: numbering, the index page, what stops a run before it writes,
// and the module's own procedures around it.

#include <optional>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dom/document.h"
#include "generator/entries/page_names.h"
#include "generator/run/module1.h"
#include "generator/run/run_error.h"
#include "platform/diagnostic.h"
#include "tests/generator/manual_fixture.h"

namespace {

using namespace generator_testing;

// Drives whole runs and checks what they write, what they report and what stops them. RunTest
// takes its cases from a table: each puts an index skeleton and perhaps an entry list into the
// input directory, runs the module, and then checks the thrown problem, the message boxes and the
// written files by the way of matching named here. The single tests after it cover what the table
// cannot express, such as stopping a run, the trace, and calling generate_manual or
// lookup_filename directly. Refusals are expected to leave the output directory untouched.
enum class Match { whole, contains, absent };

// With Match::absent the text is not looked at, so such checks leave it empty.
struct FileCheck {
  std::string name{};
  std::string text{};
  Match match = Match::contains;
};

// A case with an error must also set written to false, since the report then keeps its initial
// state. The designated initialisers in the table must follow the order of declaration.
struct RunCase {
  std::string name{};
  std::optional<std::string> doc1{};  // no doc1.xml at all without one
  std::string index_skel = index_skeleton;
  std::string error{};              // the problem thrown, as a command line shows it; "{in}" for the input directory
  // Empty in the whole table: run throws its problems and shows no box.
  std::vector<std::string> messages{};
  bool written = true;
  std::vector<FileCheck> files{};
};

// Titles are t1, t2 and so on without padding, so entry 7 is t7 while its page is a007.html. A
// count of 0 gives a list without entries.
std::string numbered_entries(int count) {
  std::string entries;
  for (int i = 1; i <= count; ++i) entries += "<e><title>t" + std::to_string(i) + "</title></e>";
  return entry_list(entries);
}

class RunTest : public ManualTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(RunTest, WritesTheManualOrNothing) {
  const RunCase& c = GetParam();
  in.write("index-skel.xml", c.index_skel);
  // Without a list the file is not created at all, which is what the doc1_missing case needs.
  if (c.doc1) in.write("doc1.xml", *c.doc1);

  // Declared outside the branches so that a run that throws leaves it as constructed, with written
  // false.
  generator::ManualReport report;
  if (c.error.empty()) {
    report = module.run(in.path().string(), out.path().string());
  } else {
    try {
      module.run(in.path().string(), out.path().string());
      // Reached only if the run returns; without it a case that expects an error would pass
      // silently.
      ADD_FAILURE() << "no error";
    } catch (const generator::RunError& error) {
      // The expected text holds {in} where the temporary directory belongs, as its path is known
      // only at run time.
      EXPECT_EQ(platform::command_line_text(error.diagnostic()), testing_support::with_dirs(c.error, in.dir()));
    }
  }
  EXPECT_EQ(messages.texts, c.messages);
  EXPECT_EQ(report.written, c.written);
  // Looks at the directory itself, since the report's flag alone would not show a file left behind
  // by a refused run.
  if (!c.written) {
    EXPECT_TRUE(nothing_written());
  }
  for (const FileCheck& file : c.files) {
    SCOPED_TRACE(file.name);
    if (file.match == Match::absent) {
      EXPECT_FALSE(out.exists(file.name));
    } else if (file.match == Match::whole) {
      EXPECT_EQ(out.read(file.name), file.text);
    } else {
      // The file's whole text is printed on failure, since a failed search says nothing about what
      // was there.
      EXPECT_NE(out.read(file.name).find(file.text), std::string::npos) << out.read(file.name);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, RunTest,
    ::testing::Values(
        RunCase{.name = "numbering_across_999_and_1000",
                .doc1 = numbered_entries(1000),
                .files = {{"index.html", "<a href=\"a999.html\">t999</a><br/><a href=\"a1000.html\">t1000</a><br/></BLOCKQUOTE>"},
                          {"a999.html", "<h1>t999</h1>"},
                          {"a1000.html", "<h1>t1000</h1>"},
                          {"a1001.html", "", Match::absent}}},
        RunCase{.name = "existing_filename_replaced",
                .doc1 = entry_list("<e filename=\"old.html\"><title>t</title></e>"),
                .files = {{"index.html", "<a href=\"a001.html\">t</a>"},
                          {"a001.html", "<h1>t</h1>"},
                          {"old.html", "", Match::absent}}},
        RunCase{.name = "blockquote_missing",
                .doc1 = numbered_entries(1),
                .index_skel = "<html><body/></html>",
                .error = "{in}index-skel.xml:1: error: index-skel.xml には BLOCKQUOTE 要素がちょうど 1 個必要ですが、0 個"
                         "見つかりました",
                .written = false},
        RunCase{.name = "blockquote_twice",
                .doc1 = numbered_entries(1),
                .index_skel = "<html><body><BLOCKQUOTE/>\n<div><BLOCKQUOTE/></div></body></html>",
                .error = "{in}index-skel.xml:2: error: index-skel.xml には BLOCKQUOTE 要素がちょうど 1 個必要ですが、2 個"
                         "見つかりました (1, 2 行目)",
                .written = false},
        RunCase{.name = "blockquote_only_in_lower_case",
                .doc1 = numbered_entries(1),
                .index_skel = "<html><body><blockquote/></body></html>",
                .error = "{in}index-skel.xml:1: error: index-skel.xml には BLOCKQUOTE 要素がちょうど 1 個必要ですが、0 個"
                         "見つかりました",
                .written = false},
        RunCase{.name = "blockquote_holding_text",
                .doc1 = entry_list("<e><title>t</title></e><e><title>u</title></e>"),
                .index_skel = "<html><body><BLOCKQUOTE>Entries: </BLOCKQUOTE></body></html>",
                .files = {{"index.html",
                           "<html><body><BLOCKQUOTE>Entries: <a href=\"a001.html\">t</a><br/>"
                           "<a href=\"a002.html\">u</a><br/></BLOCKQUOTE></body></html>\r\n",
                           Match::whole}}},
        RunCase{.name = "first_child_not_named_title",
                .doc1 = entry_list("<e><name>n</name><title>t</title></e>"),
                .files = {{"index.html", "<a href=\"a001.html\">n</a>"}, {"a001.html", "<h1>t</h1>"}}},
        RunCase{.name = "empty_root_leaves_index_unchanged",
                .doc1 = "<list/>",
                .index_skel = "<?xml version=\"1.0\"?>\n<!-- outside -->\n<html><body><BLOCKQUOTE/></body></html>",
                .files = {{"index.html", "<html><body><BLOCKQUOTE></BLOCKQUOTE></body></html>\r\n", Match::whole},
                          {"a001.html", "", Match::absent}}},
        RunCase{.name = "doc1_missing",
                .error = "{in}doc1.xml: error: can't open {in}doc1.xml: No such file or directory",
                .written = false},
        RunCase{.name = "doc1_malformed",
                .doc1 = "<list><e>",
                .error = "{in}doc1.xml:1:10: error: can't open {in}doc1.xml: Premature end of data in tag e line 1",
                .written = false},
        RunCase{.name = "comment_among_entries",
                .doc1 = "<list>\n<e><title>a</title></e>\n<!-- b -->\n</list>",
                .error = "{in}doc1.xml:3: error: 2 番目の項目が要素ではなくコメントです",
                .written = false},
        RunCase{.name = "text_among_entries",
                .doc1 = "<list><e><title>a</title></e>stray</list>",
                .error = "{in}doc1.xml:1: error: 2 番目の項目が要素ではなくテキストです",
                .written = false},
        RunCase{.name = "entry_without_child",
                .doc1 = "<list>\n<e><title>a</title></e>\n<e/>\n</list>",
                .error = "{in}doc1.xml:3: error: 2 番目の項目 <e> に子ノードがありません "
                         "(最初の子ノードが項目のタイトルになります)",
                .written = false},
        RunCase{.name = "japanese_title_in_code_page_932",
                .doc1 = entry_list("<e><title>関数</title></e>"),
                .files = {{"index.html", "<a href=\"a001.html\">\x8a\xd6\x90\x94</a>"}}}),
    [](const ::testing::TestParamInfo<RunCase>& info) { return info.param.name; });

TEST(EntryFileName, HasAtLeastThreeDigitsAndNoUpperBound) {
  const std::pair<std::size_t, const char*> table[] = {
      {1, "a001.html"},       {42, "a042.html"},       {999, "a999.html"},
      {1000, "a1000.html"},   {32767, "a32767.html"},  {32768, "a32768.html"},
      {100000, "a100000.html"},
  };
  for (const auto& [number, name] : table) EXPECT_EQ(generator::entry_file_name(number), name);
}

// The box keeps the text the generator has always shown as its first lines;
// the last gives the place and the cause once more, as the other boxes do.
TEST_F(ManualTest, MalformedIndexSkeletonGivesParserReasonLineAndPosition) {
  in.write("index-skel.xml", "<html>\n<body></html>");
  // Parses the same file separately to learn the parser's own reason and column, so the test does
  // not depend on their exact wording.
  auto parsed = dom::Document::create();
  ASSERT_FALSE(parsed->load(in.file("index-skel.xml")));
  const dom::ParseError& error = parsed->parseError();
  ASSERT_EQ(error.line, 2);
  const std::string place = in.file("index-skel.xml") + ":2:" + std::to_string(error.linepos);
  // Cuts the line breaks at the end of the reason for the last line of the box; "abc\n" gives
  // "abc". For a reason of nothing but line breaks, npos + 1 wraps to 0 and the result is empty.
  const std::string reason = error.reason.substr(0, error.reason.find_last_not_of('\n') + 1);
  // The lines of the box are separated by a bare CR, and the first use of the reason keeps its own
  // line break.
  const std::string box = "index-skel.xmlのロードに失敗しました \r" + error.reason + "\rline: 2pos: " +
                          std::to_string(error.linepos) + "\r" + place + ": " + reason;

  try {
    run(numbered_entries(1));
    ADD_FAILURE() << "no error";
  } catch (const generator::RunError& failure) {
    EXPECT_EQ(platform::box_text(failure.diagnostic()), box);
  }
  EXPECT_TRUE(messages.texts.empty());
  EXPECT_TRUE(nothing_written());
  // The entry list is already loaded at this point, but its entries have no file names yet: the
  // index skeleton is read before any entry is numbered.
  EXPECT_FALSE(module.list_doc->documentElement()->childNodes().item(0)->attributes().getNamedItem("filename"));

  // generate_manual on its own shows the same box and returns.
  EXPECT_FALSE(module.generate_manual(module.list_doc->documentElement()).written);
  // Exactly one box, from the direct call; the run before it added none.
  EXPECT_EQ(messages.texts, std::vector<std::string>{box});
  EXPECT_TRUE(nothing_written());
}

// "" would stand for the current directory: the run refuses it before it
// reads or writes anything, in the words of the front end.
TEST_F(ManualTest, AnEmptyDirectoryIsRefusedBeforeAnythingIsRead) {
  platform::RecordedMessages quiet;
  // Shares the fixture's trace, so the check at the end covers both modules.
  generator::Module1 command_line{quiet, trace, generator::Wording::command_line};
  const struct {
    generator::Module1* module;
    std::string input, output, text;
  } cases[] = {
      {&module, "", out.path().string(), "入力ディレクトリが指定されていません"},
      {&module, in.path().string(), "", "出力ディレクトリが指定されていません"},
      {&command_line, "", out.path().string(), "folianth-gen: error: the input directory is an empty string"},
      {&command_line, in.path().string(), "", "folianth-gen: error: the output directory is an empty string"},
  };
  // The list is valid, so the empty directory is the only reason left for a refusal.
  in.write("doc1.xml", numbered_entries(1));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      c.module->run(c.input, c.output);
      ADD_FAILURE() << "no error";
    } catch (const generator::RunError& error) {
      // The command line's wording already holds the whole line with the program's name, while the
      // other gets "error: " put in front.
      EXPECT_EQ(platform::command_line_text(error.diagnostic()),
                c.module == &module ? "error: " + c.text : c.text);
    }
    // Still null, so the refusal came before the entry list was loaded.
    EXPECT_EQ(c.module->list_doc, nullptr);
    EXPECT_TRUE(nothing_written());
  }
  EXPECT_TRUE(messages.texts.empty());
  EXPECT_TRUE(trace.lines.empty());
}

// A stop asked for before the run writes: nothing is written, the tree read
// or not.
TEST_F(ManualTest, ARunAskedToStopBeforeItWritesWritesNothing) {
  in.write("doc1.xml", numbered_entries(3));
  // The same module serves both passes.
  for (const bool keep : {true, false}) {
    SCOPED_TRACE(keep ? "with the tree" : "records only");
    options.keep_entry_list = keep;
    std::stop_source stop;
    // Requested before the run starts, so the token is already stopped when run receives it and
    // the outcome does not depend on timing.
    stop.request_stop();
    EXPECT_THROW(module.run(in.path().string(), out.path().string(), options, stop.get_token()), generator::RunStopped);
    EXPECT_TRUE(nothing_written());
  }
}

TEST_F(ManualTest, IndexSkeletonGoesToTraceOncePerRunAndThenTheWaysTheRunTook) {
  run(numbered_entries(3));
  // The skeleton is traced before the links go in, hence the empty BLOCKQUOTE, and only once
  // although there are three entries.
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"<html><body><BLOCKQUOTE></BLOCKQUOTE></body></html>",
                                                   "entry list: tree, pages: cut skeleton"}));
}

TEST_F(ManualTest, UnloadableContentSkeletonStopsTheRunBeforeAnythingIsWritten) {
  in.write("cont-skel2.xml", "<html>");
  // Loaded separately to get the parser's error code, which ends the expected text.
  auto parsed = dom::Document::create();
  ASSERT_FALSE(parsed->load(in.file("cont-skel2.xml")));
  try {
    run(numbered_entries(3));
    ADD_FAILURE() << "no error";
  } catch (const generator::RunError& error) {
    const platform::Diagnostic& diagnostic = error.diagnostic();
    EXPECT_EQ(diagnostic.path, in.file("cont-skel2.xml"));
    EXPECT_EQ(diagnostic.line, 1);
    EXPECT_EQ(diagnostic.text,
              in.file("cont-skel2.xml") + "のロードに失敗しました " + std::to_string(parsed->parseError().errorCode));
  }
  EXPECT_TRUE(messages.texts.empty());
  // The index page is absent too, so the content skeleton is checked before the first file is
  // written and not only when the first page needs it.
  EXPECT_TRUE(nothing_written());
}

TEST_F(ManualTest, GenerateManualOnAnotherDocumentBeforeAnyRun) {
  // The test bench's own document, with no entry list loaded yet: the
  // attributes are made by that document, and see-also references find
  // nothing, since they are looked up in the entry list.
  module.in_dir = in.dir();
  // The directories are set by hand, since generate_manual takes only the root element and no run
  // has set them.
  module.out_dir = out.dir();
  auto own = dom::Document::create();
  ASSERT_TRUE(own->loadXML(entry_list("<e><title>t</title><seealso>t</seealso></e>")));

  generator::ManualReport report = module.generate_manual(own->documentElement());
  EXPECT_TRUE(report.written);
  EXPECT_EQ(out.read("index.html"),
            "<html><body><BLOCKQUOTE><a href=\"a001.html\">t</a><br/></BLOCKQUOTE></body></html>\r\n");
  // The title t does exist in this document, yet the anchor has no href, because the search goes
  // to the module's entry list and not to the tree being written.
  EXPECT_NE(out.read("a001.html").find("<p><a>t</a></p>"), std::string::npos);
  // The document is no file of the run's: the warning has no place.
  EXPECT_EQ(warnings_in(report, ""),
            std::vector<std::string>{"1: 関連項目 \"t\" に一致する項目がありません (a001.html)"});
}

TEST_F(ManualTest, LookupFilenameReadsFilenameAsItStands) {
  run(entry_list("<e><title>dup</title></e><e><title>dup</title></e><e><title>Case</title></e>"));
  // Both entries named dup are numbered, so Case is the third, but the title leads to the first.
  // The match is exact: another case, a trailing blank or an empty title finds nothing.
  const std::pair<const char*, const char*> table[] = {
      {"dup", "a001.html"}, {"Case", "a003.html"}, {"case", nullptr}, {"dup ", nullptr}, {"", nullptr}};
  for (const auto& [title, expected] : table) {
    // The starting value shows that a failed lookup leaves the caller's string as it was.
    std::string filename = "unchanged";
    EXPECT_EQ(module.lookup_filename(title, filename), expected != nullptr) << title;
    EXPECT_EQ(filename, expected ? expected : "unchanged") << title;
  }
  // Changes the name after lookups have already been answered; the next one must give the new
  // name, so an answer may not be kept from before.
  module.set_attribute(module.list_doc->documentElement()->childNodes().item(0), "filename", "moved.html");
  std::string filename;
  EXPECT_TRUE(module.lookup_filename("dup", filename));
  EXPECT_EQ(filename, "moved.html");
}

}  // namespace
