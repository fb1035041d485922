// The page of an entry: the content skeleton filled from the entry's
// children, its see-also links, and make_entry_page called on its own.

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "generator/run/run_error.h"
#include "tests/generator/manual_fixture.h"

namespace {

using namespace generator_testing;

// Runs small entry lists through the generator and compares the finished pages byte for byte. The
// worked example fixes every page of a two-entry run, and the table then varies the entries and
// looks at one page per case, building the expected text from the parts a PageCase names. The last
// two tests call make_entry_page directly. They need a completed run first, because they pass it
// nodes of the tree that run left in list_doc and rely on the file names it gave the entries.
TEST_F(ManualTest, WorkedExampleOfAWholeRun) {
  generator::ManualReport report = run(entry_list(
      "<entry><title>open-file</title><arguments>name mode</arguments>"
      "<description>Opens a file.</description><seealso>close-file</seealso></entry>"
      "<entry><title>close-file</title><description>Closes a file.</description><file>io</file></entry>"));

  EXPECT_TRUE(report.written);
  EXPECT_EQ(report.entries, 2u);
  // The second entry has neither arguments nor see-also references, and that alone is no reason
  // for a warning.
  EXPECT_TRUE(entry_list_warnings(report).empty());
  EXPECT_TRUE(messages.texts.empty());
  // Each link is followed by its own break, the last one included, and the file ends with CR LF.
  EXPECT_EQ(out.read("index.html"),
            "<html><body><BLOCKQUOTE><a href=\"a001.html\">open-file</a><br/>"
            "<a href=\"a002.html\">close-file</a><br/></BLOCKQUOTE></body></html>\r\n");
  // The reference points forward: close-file is the second entry, so its name a002.html must be
  // known before its page is written. The first entry has no file child, so that placeholder stays
  // as an empty element.
  EXPECT_EQ(out.read("a001.html"),
            "<html><body><h1>open-file</h1><pre>name mode</pre><pre>Opens a file.</pre><rfile></rfile>"
            "<p><a href=\"a002.html\">close-file</a></p></body></html>\r\n");
  // The link placeholder behaves differently from the others: without references it disappears and
  // leaves the paragraph empty.
  EXPECT_EQ(out.read("a002.html"),
            "<html><body><h1>close-file</h1><rarguments></rarguments><pre>Closes a file.</pre><pre>io</pre>"
            "<p></p></body></html>\r\n");
}

// The placeholders of the content skeleton as a page shows them when the
// entry does not fill them.
const std::string kept_title = "<h1><mokuji></mokuji></h1>";
const std::string kept_arguments = "<rarguments></rarguments>";
const std::string kept_description = "<rdescription></rdescription>";
const std::string kept_file = "<rfile></rfile>";

// The defaults describe a page on which nothing was filled, so a case names only the parts its
// entry changes. The cases use designated initialisers, which must follow the order of declaration
// here.
struct PageCase {
  std::string name{};
  std::string doc1{};
  std::string page{};     // the page looked at
  std::string h1 = kept_title;
  std::string arguments = kept_arguments;
  std::string description = kept_description;
  std::string file = kept_file;
  std::string links{};   // what the paragraph of the "link" placeholder holds
  std::vector<std::string> warnings{};  // about the entry list, "LINE: TEXT"
};

// WithParamInterface is added to the fixture instead of deriving from TestWithParam, which would
// bring in a second testing::Test base.
class EntryPageTest : public ManualTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(EntryPageTest, FillsTheContentSkeleton) {
  const PageCase& c = GetParam();
  generator::ManualReport report = run(c.doc1);
  // Stops here when nothing was written, since the page read next would not exist.
  ASSERT_TRUE(report.written);
  // The parts are joined in the order of the content skeleton, so a part in the wrong place fails
  // as surely as a wrong text.
  EXPECT_EQ(out.read(c.page), "<html><body>" + c.h1 + c.arguments + c.description + c.file + "<p>" + c.links +
                                  "</p></body></html>\r\n");
  // Compared in full: a case that lists no warnings demands that there are none.
  EXPECT_EQ(entry_list_warnings(report), c.warnings);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EntryPageTest,
    ::testing::Values(
        PageCase{.name = "no_seealso_removes_link_placeholder",
                 .doc1 = entry_list("<e><title>t</title><description>d</description></e>"),
                 .page = "a001.html",
                 .h1 = "<h1>t</h1>",
                 .description = "<pre>d</pre>"},
        PageCase{.name = "second_title_changes_nothing",
                 .doc1 = entry_list("<e><title>one</title><title>two</title><file>f</file><file>g</file></e>"),
                 .page = "a001.html",
                 .h1 = "<h1>one</h1>",
                 .file = "<pre>f</pre>"},
        PageCase{.name = "seealso_to_itself",
                 .doc1 = entry_list("<e><title>self</title><seealso>self</seealso></e>"),
                 .page = "a001.html",
                 .h1 = "<h1>self</h1>",
                 .links = "<a href=\"a001.html\">self</a>"},
        PageCase{.name = "seealso_to_later_entry",
                 .doc1 = entry_list("<e><title>a</title><seealso>c</seealso></e><e><title>b</title></e>"
                                    "<e><title>c</title></e>"),
                 .page = "a001.html",
                 .h1 = "<h1>a</h1>",
                 .links = "<a href=\"a003.html\">c</a>"},
        PageCase{.name = "seealso_differing_in_case_matches_nothing",
                 .doc1 = entry_list("<e><title>Open</title></e>\n<e><title>x</title><seealso>open</seealso></e>"),
                 .page = "a002.html",
                 .h1 = "<h1>x</h1>",
                 .links = "<a>open</a>",
                 .warnings = {"2: 関連項目 \"open\" に一致する項目がありません (a002.html)"}},
        PageCase{.name = "unmatched_before_and_after_matched",
                 .doc1 = "<list>\n<e><title>t</title>\n<seealso>nope1</seealso>\n<seealso>t</seealso>\n"
                         "<seealso>nope2</seealso></e>\n</list>",
                 .page = "a001.html",
                 .h1 = "<h1>t</h1>",
                 .links = "<a>nope1</a> | <a href=\"a001.html\">t</a> | <a>nope2</a>",
                 .warnings = {"3: 関連項目 \"nope1\" に一致する項目がありません (a001.html)",
                              "5: 関連項目 \"nope2\" に一致する項目がありません (a001.html)"}},
        PageCase{.name = "duplicate_titles_lead_to_first",
                 .doc1 = entry_list("<e><title>x</title><seealso>dup</seealso></e><e><title>dup</title></e>"
                                    "<e><title>dup</title></e>"),
                 .page = "a001.html",
                 .h1 = "<h1>x</h1>",
                 .links = "<a href=\"a002.html\">dup</a>",
                 .warnings = {"1: タイトル \"dup\" は 1 行目の項目と同じです: 関連項目のリンクは最初の項目にしか届きません"}},
        PageCase{.name = "three_seealso_in_their_order",
                 .doc1 = entry_list("<e><title>a</title><seealso>c</seealso><seealso>a</seealso>"
                                    "<seealso>b</seealso></e><e><title>b</title></e><e><title>c</title></e>"),
                 .page = "a001.html",
                 .h1 = "<h1>a</h1>",
                 .links = "<a href=\"a003.html\">c</a> | <a href=\"a001.html\">a</a> | <a href=\"a002.html\">b</a>"},
        PageCase{.name = "arguments_holding_markup_give_text_only",
                 .doc1 = entry_list("<e><title>t</title><arguments>name <i>mode</i> [<b>flags</b>]</arguments></e>"),
                 .page = "a001.html",
                 .h1 = "<h1>t</h1>",
                 .arguments = "<pre>name mode [flags]</pre>"},
        PageCase{.name = "japanese_in_code_page_932_and_reference_outside_it",
                 .doc1 = entry_list("<e><title>関数</title><description>雪☃</description><seealso>関数</seealso></e>"),
                 .page = "a001.html",
                 .h1 = "<h1>\x8a\xd6\x90\x94</h1>",
                 .description = "<pre>\x90\xe1&#x2603;</pre>",
                 .links = "<a href=\"a001.html\">\x8a\xd6\x90\x94</a>"}),
    [](const ::testing::TestParamInfo<PageCase>& info) { return info.param.name; });

// Called on its own, as the test bench may, a page is a pass of its own: the
// content skeleton is read anew and the titles lead to the file names the
// entries bear at that moment.
TEST_F(ManualTest, MakeEntryPageOnItsOwnReadsTheSkeletonAndTheFileNamesAsTheyAreNow) {
  // Gives the entries a001.html and a002.html and leaves their tree in list_doc for the calls
  // below.
  run(entry_list("<e><title>a</title><seealso>b</seealso></e><e><title>b</title></e>"));
  // The new skeleton has h2 where the old one had h1 and no other placeholders but the link, so a
  // page made from the old one could not pass.
  in.write("cont-skel2.xml", "<html><body><h2><mokuji/></h2><p><link/></p></body></html>");
  dom::NodePtr root = module.list_doc->documentElement();
  // Renames only the second entry, the target of the first one's reference.
  module.set_attribute(root->childNodes().item(1), "filename", "moved.html");

  module.make_entry_page(root->childNodes().item(0), out.file("again.html"));
  // The h2 shows that the skeleton was read again, and moved.html that the name was taken from the
  // attribute as it is now, not as the run left it.
  EXPECT_EQ(out.read("again.html"), "<html><body><h2>a</h2><p><a href=\"moved.html\">b</a></p></body></html>\r\n");
  EXPECT_TRUE(messages.texts.empty());
}

TEST_F(ManualTest, MakeEntryPageOnItsOwnWithoutAContentSkeletonThrowsTheSkeletonsMessageAndWritesNothing) {
  run(entry_list("<e><title>a</title></e>"));
  // Removed only after the run, which needs the skeleton itself.
  std::filesystem::remove(in.file("cont-skel2.xml"));
  try {
    module.make_entry_page(module.list_doc->documentElement()->childNodes().item(0), out.file("again.html"));
    ADD_FAILURE() << "no error";
  } catch (const generator::RunError& error) {
    const platform::Diagnostic& diagnostic = error.diagnostic();
    EXPECT_EQ(diagnostic.path, in.file("cont-skel2.xml"));
    // Only the start is compared, because the text goes on after the blank; the whole of it is
    // printed on failure.
    EXPECT_TRUE(diagnostic.text.starts_with(in.file("cont-skel2.xml") + "のロードに失敗しました ")) << diagnostic.text;
    EXPECT_EQ(diagnostic.cause, "No such file or directory");
  }
  // The problem is thrown to the caller and not shown in a box as well.
  EXPECT_TRUE(messages.texts.empty());
  // The skeleton is read before the page is opened for writing, so not even an empty file remains.
  EXPECT_FALSE(out.exists("again.html"));
}

}  // namespace
