// The bench's actions over the sample files in the current directory.

#include <filesystem>
#include <stdexcept>
#include <utility>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "generator/messages.h"
#include "generator/run/run_error.h"
#include "tests/bench/bench_fixture.h"
#include "tests/support/manual_input.h"

namespace {

using bench_testing::BenchTest;

// --- load_to_string ---------------------------------------------------------

struct TextCase {
  const char* name;
  // The file as it lies on disk, in code page 932; `text` is the same content in UTF-8.
  std::string bytes;
  std::string text;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class LoadToStringTest : public BenchTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(LoadToStringTest, GivesEveryLineWithOneLineFeed) {
  // The fixture has made `dir` the current directory, which is why the bare name finds the file.
  dir.write("sample.txt", GetParam().bytes);
  EXPECT_EQ(bench.load_to_string("sample.txt"), GetParam().text);
}

// A CR or CR LF ends a line, a lone LF does not, and each line is given back with one LF added. So
// "one\ntwo\n" is a single line that keeps its two LFs and gains a third, while in "a\r\r\nb\r\n"
// the first CR ends "a" and the CR LF after it ends an empty line. A file of no bytes has no lines
// and gives no LF.
const TextCase text_cases[] = {
    {"crlf_lines", "<a>\r\n<b/>\r\n</a>\r\n", "<a>\n<b/>\n</a>\n"},
    {"cr_only_lines", "<a>\r<b/>\r</a>\r", "<a>\n<b/>\n</a>\n"},
    {"lf_alone_stays_in_its_line", "one\ntwo\n", "one\ntwo\n\n"},
    {"cr_cr_lf_is_an_empty_line", "a\r\r\nb\r\n", "a\n\nb\n"},
    {"last_line_without_line_end", "a\r\nb", "a\nb\n"},
    {"empty_lines", "\r\n\r\n", "\n\n"},
    {"empty_file", "", ""},
    // 表 ends in the byte 0x5C, which must not be taken for anything but a
    // trail byte.
    {"shift_jis", "\x93\xfa\x96\x7b\r\n\x95\x5c\x8e\xa6", "日本\n表示\n"},
};

INSTANTIATE_TEST_SUITE_P(Bytes, LoadToStringTest, ::testing::ValuesIn(text_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BenchTest, LoadToStringOfAMissingFileNamesIt) {
  try {
    bench.load_to_string("absent.txt");
    // FAIL() returns from the test rather than throwing, so the handler below does not swallow it.
    FAIL() << "no error";
  } catch (const std::exception& error) {
    EXPECT_NE(std::string(error.what()).find("absent.txt"), std::string::npos) << error.what();
  }
}

// --- find_tag -----------------------------------------------------------

struct FindTagCase {
  const char* name;
  std::string list;
  // Counts nodes of every kind: behind a text, a comment and a processing instruction the entry
  // has index 3.
  int tagged;  // index of the child handed back, -1 for none
  std::string list_after;
};

void PrintTo(const FindTagCase& c, std::ostream* os) { *os << c.name; }

class FindTagTest : public BenchTest, public ::testing::WithParamInterface<FindTagCase> {};

TEST_P(FindTagTest, TagsTheFirstEntryOfThatTitle) {
  const FindTagCase& c = GetParam();
  bench.test_doc = parse(c.list);
  dom::NodePtr root = bench.test_doc->documentElement();
  // A node outside the list as the starting value tells "left alone" apart from "set to null" when
  // no entry matches.
  dom::NodePtr before = bench.test_doc->createElement("untouched");
  dom::NodePtr ans = before;

  bench.find_tag(root, "do-completion-internal", ans);

  if (c.tagged < 0) {
    EXPECT_EQ(ans, before);
  } else {
    EXPECT_EQ(ans, root->childNodes().item(c.tagged));
  }
  // Checked in the rows without a match too, where the list must come out exactly as it went in.
  EXPECT_EQ(root->xml(), c.list_after);
}

// An entry matches only if its first child is an element named `title`, in that letter case,
// holding exactly the text sought. A new `filename` goes behind the attributes already there; an
// existing one gets the new value and keeps its place.
const FindTagCase find_tag_cases[] = {
    {"letter_case_differs", "<l><e><title>Do-Completion-Internal</title></e></l>", -1,
     "<l><e><title>Do-Completion-Internal</title></e></l>"},
    {"title_not_first_child", "<l><e><name>n</name><title>do-completion-internal</title></e></l>", -1,
     "<l><e><name>n</name><title>do-completion-internal</title></e></l>"},
    {"first_child_not_named_title", "<l><e><Title>do-completion-internal</Title></e></l>", -1,
     "<l><e><Title>do-completion-internal</Title></e></l>"},
    {"nodes_that_are_not_elements_skipped",
     "<l>text<!--c--><?pi x?><e><title>do-completion-internal</title></e></l>", 3,
     "<l>text<!--c--><?pi x?><e filename=\"b990326.xml\"><title>do-completion-internal</title></e></l>"},
    {"only_the_first_of_two",
     "<l><e><title>other</title></e><e n=\"1\"><title>do-completion-internal</title></e>"
     "<e n=\"2\"><title>do-completion-internal</title></e></l>",
     1,
     "<l><e><title>other</title></e><e n=\"1\" filename=\"b990326.xml\"><title>do-completion-internal</title></e>"
     "<e n=\"2\"><title>do-completion-internal</title></e></l>"},
    {"existing_filename_replaced",
     "<l><e filename=\"a001.html\" k=\"v\"><title>do-completion-internal</title></e></l>", 0,
     "<l><e filename=\"b990326.xml\" k=\"v\"><title>do-completion-internal</title></e></l>"},
};

INSTANTIATE_TEST_SUITE_P(Lists, FindTagTest, ::testing::ValuesIn(find_tag_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Command3 and foo.xml ------------------------------------------------

TEST_F(BenchTest, Command3WritesTheTaggedEntryBehindADeclaration) {
  // <l><e><title>do-completion-internal</title><d>補完</d></e></l>, in code page 932.
  dir.write("doc2sj.xml",
            "<l>\r\n<e><title>other</title></e>\r\n"
            "<e><title>do-completion-internal</title><d>\x95\xe2\x8a\xae</d></e>\r\n</l>\r\n");
  dir.write("foo.xml", "an older file that is longer than the new one will be, to see it replaced whole");
  // loadXML_Click puts doc2sj.xml into the bench's document, and Command3_Click then searches that
  // document, so the order of the clicks matters.
  bench.loadXML_Click();
  bench.Command3_Click();
  // Compared byte for byte: the text is back in code page 932 as the declaration says, and both
  // lines end in CR LF.
  EXPECT_EQ(dir.read("foo.xml"),
            "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n"
            "<e filename=\"b990326.xml\"><title>do-completion-internal</title><d>\x95\xe2\x8a\xae</d></e>\r\n");
}

TEST_F(BenchTest, Command3WithoutTheEntryLeavesFooXmlAsItWas) {
  dir.write("doc2sj.xml", "<l><e><title>other</title></e></l>");
  // The old content shows whether the entry is looked for before foo.xml is opened for writing;
  // opening it first would leave it empty.
  dir.write("foo.xml", "earlier");
  bench.loadXML_Click();
  try {
    bench.Command3_Click();
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("\"do-completion-internal\""), std::string::npos) << error.what();
  }
  EXPECT_EQ(dir.read("foo.xml"), "earlier");
}

// --- failures that reach the window ----------------------------------------

struct FailureCase {
  const char* name;
  // A null pointer means that no file is written, which is how the rows for a missing sample work.
  const char* sample;        // written to the current directory, or none
  const char* sample_bytes;
  // Needs at least one member, since the test calls back() on it.
  std::vector<void (bench::BenchActions::*)()> clicks;  // the last one fails
  const char* named;         // a text the error must hold
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class BenchFailureTest : public BenchTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(BenchFailureTest, ThrowsAClearError) {
  const FailureCase& c = GetParam();
  if (c.sample != nullptr) dir.write(c.sample, c.sample_bytes);
  // The earlier clicks stand outside the try block, so an exception from one of them fails the
  // test instead of passing for the expected one. Writing i + 1 < size() avoids subtracting from
  // an unsigned size.
  for (std::size_t i = 0; i + 1 < c.clicks.size(); ++i) (bench.*c.clicks[i])();
  try {
    (bench.*c.clicks.back())();
    FAIL() << "no error";
  } catch (const std::exception& error) {
    EXPECT_NE(std::string(error.what()).find(c.named), std::string::npos) << error.what();
  }
}

using TB = bench::BenchActions;

// Loading a missing doc2sj.xml throws at once, but one that does not parse gets through
// loadXML_Click, and the next action reports it by name. Before any document is loaded, both
// Command3 and Process name doc1sj.xml. In the last row the error names the childless entry, not
// the file.
const FailureCase failure_cases[] = {
    {"command1_without_its_sample", nullptr, "", {&TB::Command1_Click}, "doc1sj.xml"},
    {"loadxml_without_its_sample", nullptr, "", {&TB::loadXML_Click}, "doc2sj.xml"},
    {"command1_over_a_sample_that_does_not_parse", "doc1sj.xml", "<l><e>", {&TB::Command1_Click}, "doc1sj.xml"},
    {"command1_over_a_root_without_children", "doc1sj.xml", "<l/>", {&TB::Command1_Click}, "doc1sj.xml"},
    {"command3_before_any_document", nullptr, "", {&TB::Command3_Click}, "doc1sj.xml"},
    {"process_before_any_document", nullptr, "", {&TB::Process_Click}, "doc1sj.xml"},
    {"command3_after_a_sample_that_does_not_parse", "doc2sj.xml", "<l>",
     {&TB::loadXML_Click, &TB::Command3_Click}, "doc2sj.xml"},
    {"process_after_a_sample_that_does_not_parse", "doc2sj.xml", "not xml",
     {&TB::loadXML_Click, &TB::Process_Click}, "doc2sj.xml"},
    {"command3_over_an_entry_without_children", "doc2sj.xml", "<l><e/></l>",
     {&TB::loadXML_Click, &TB::Command3_Click}, "<e>"},
};

INSTANTIATE_TEST_SUITE_P(Actions, BenchFailureTest, ::testing::ValuesIn(failure_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BenchTest, Command1HasReplacedTheDocumentBeforeTheReadFails) {
  bench.test_doc = parse("<old/>");
  // No doc1sj.xml exists in the fresh directory, so the read fails. By then the old document is
  // gone and a new one without a root has taken its place.
  EXPECT_ANY_THROW(bench.Command1_Click());
  ASSERT_NE(bench.test_doc, nullptr);
  EXPECT_EQ(bench.test_doc->documentElement(), nullptr);
}

// --- Process -------------------------------------------------------------

TEST_F(BenchTest, ProcessRunsTheGeneratorWithTheLastRunsState) {
  testing_support::InputDir in;
  testing_support::TempDir out;
  in.write("doc1.xml", "<list><e><title>one</title></e></list>");
  // Process_Click takes no directories: it uses those of this run, along with the run's entry
  // list, so a successful run has to come first.
  module.run(in.dir(), out.dir());

  // The document to process differs from the run's list on purpose: "one" is only in the run's
  // list, "alpha" and "beta" only here.
  dir.write("doc2sj.xml",
            "<list><e><title>alpha</title></e><e><title>beta</title><seealso>one</seealso></e></list>");
  bench.loadXML_Click();
  bench.Process_Click();

  // Numbering starts over at a001.html, so the pages and the index in `out` are written anew from
  // the loaded document and "one" is no longer listed.
  const std::string index = out.read("index.html");
  EXPECT_NE(index.find("<a href=\"a001.html\">alpha</a>"), std::string::npos) << index;
  EXPECT_NE(index.find("<a href=\"a002.html\">beta</a>"), std::string::npos) << index;
  EXPECT_EQ(index.find("one"), std::string::npos) << index;
  // See-also titles are looked up in the entry list of the run.
  EXPECT_NE(out.read("a002.html").find("<a href=\"a001.html\">one</a>"), std::string::npos);
  // Process also notes each page's name in the loaded document itself; item 1 is the second entry,
  // "beta", hence a002.html.
  dom::NodePtr second = bench.test_doc->documentElement()->childNodes().item(1);
  EXPECT_EQ(second->attributes().getNamedItem("filename")->text(), "a002.html");
  // The pages went to the run's output directory, not to the current one.
  EXPECT_FALSE(dir.exists("index.html"));
}

TEST_F(BenchTest, ProcessBeforeAnyRunRefusesAndWritesNothing) {
  // Skeletons in the current directory, where an unset in_dir would find them.
  dir.write("index-skel.xml", "<html><body><BLOCKQUOTE/></body></html>");
  dir.write("cont-skel2.xml", "<html><body><mokuji/></body></html>");
  dir.write("doc2sj.xml", "<list><e><title>alpha</title></e></list>");
  bench.loadXML_Click();
  try {
    bench.Process_Click();
    FAIL() << "no error";
  } catch (const std::exception& error) {
    EXPECT_NE(std::string(error.what()).find("「実行」"), std::string::npos) << error.what();
  }
  // The refusal comes as an exception alone; no message is shown besides.
  EXPECT_TRUE(messages.texts.empty());
  EXPECT_FALSE(dir.exists("index.html"));
  EXPECT_FALSE(dir.exists("a001.html"));
  // The entry has no `filename` yet, so the refusal came before the document was changed.
  EXPECT_EQ(bench.test_doc->documentElement()->childNodes().item(0)->attributes().getNamedItem("filename"), nullptr);
}

// After a run that wrote no manual, Process is refused as before any run.
TEST_F(BenchTest, ProcessAfterARunThatWroteNoManualRefusesAndWritesNothing) {
  // The first two runs fail while reading the list. The third list parses and has a good entry
  // ahead of the comment, so it shows that a partly accepted list does not count as a run either.
  const std::pair<const char*, const char*> failed_runs[] = {
      {"no entry list", nullptr},
      {"entry list not well-formed", "<list><e>"},
      {"comment among the entries", "<list><e><title>one</title></e><!-- c --></list>"},
  };
  for (const auto& [what, doc1] : failed_runs) {
    SCOPED_TRACE(what);
    // The directories are new in each round, but the module and the bench are shared, so what one
    // failed run leaves behind is still there in the next.
    testing_support::InputDir in;
    testing_support::TempDir out;
    if (doc1) in.write("doc1.xml", doc1);
    EXPECT_THROW(module.run(in.dir(), out.dir()), generator::RunError);
    dir.write("doc2sj.xml", "<list><e><title>alpha</title><seealso>alpha</seealso></e></list>");
    bench.loadXML_Click();
    try {
      bench.Process_Click();
      // Unlike FAIL(), this does not return, so the remaining rows are still tried.
      ADD_FAILURE() << "no error";
    } catch (const generator::RunError& error) {
      // The whole diagnostic must equal the one for a bench that has had no run at all, not merely
      // hold a part of it.
      EXPECT_EQ(error.diagnostic(), generator::process_before_a_run());
    }
    // Covers both steps: neither the failed run nor the refused Process may leave a file.
    EXPECT_TRUE(std::filesystem::is_empty(out.path()));
    EXPECT_EQ(bench.test_doc->documentElement()->childNodes().item(0)->attributes().getNamedItem("filename"),
              nullptr);
  }
  // Looked at once after all rounds: module.run() reports its failures by throwing, so nothing may
  // have been shown in any of them.
  EXPECT_TRUE(messages.texts.empty());
}

}  // namespace
