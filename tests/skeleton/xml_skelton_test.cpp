// The skeleton document: finding a placeholder, replacing it, adding links,
// loading and saving.

#include "skeleton/xml_skelton.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/message_service.h"
#include "tests/support/temp_dir.h"

namespace {

using skeleton::xml_skelton;

// A skeleton loaded from a file of its own in a fresh directory.
class SkeletonTest : public ::testing::Test {
 protected:
  // Each call overwrites skel.xml. EXPECT_TRUE does not end the test, so after a failed load the
  // caller carries on.
  xml_skelton& load(const std::string& text) {
    dir.write("skel.xml", text);
    EXPECT_TRUE(skel.load(dir.file("skel.xml")));
    return skel;
  }
  // Needs a loaded root: after a failed load getTop() is null and this would dereference it.
  std::string markup() const { return skel.getTop()->xml(); }

  testing_support::TempDir dir;
  platform::RecordedMessages messages;
  // Declared after messages because members are built in declaration order and the constructor
  // takes messages; it is also destroyed before them.
  xml_skelton skel{messages};
};

// One row of the table: the operation's return value and the root's whole markup afterwards are
// both compared. The name becomes part of the test's name, so it must be unique and hold just
// letters, digits and underscores.
struct OperationCase {
  std::string name;
  std::string skeleton;
  std::function<bool(xml_skelton&)> operation;
  bool result;
  std::string markup_after;
};

class SkeletonOperationTest : public SkeletonTest, public ::testing::WithParamInterface<OperationCase> {};

TEST_P(SkeletonOperationTest, ChangesThePlaceholderOnly) {
  const OperationCase& c = GetParam();
  load(c.skeleton);
  EXPECT_EQ(c.operation(skel), c.result);
  EXPECT_EQ(markup(), c.markup_after);
  // Holds for the rows that return false as well: a missing or ambiguous placeholder is reported
  // by the return value, not by a message.
  EXPECT_TRUE(messages.texts.empty());
}

// One link sits in the head and one in the body. The head's element counts too, so the placeholder
// is ambiguous and the operations return false with the tree unchanged.
const std::string two_links = "<html><head><link rel=\"x\"/></head><body><p><link/></p></body></html>";
// "link" is one of HTML's void elements, so an empty one is written "<link/>".
const std::string two_links_markup = two_links;
const std::string one_link = "<p>see: <link/>.</p>";

// add_links takes a flat list of text and target in turn: "C", "c.html", "A", "a.html", "B",
// "b.html" gives three anchors in that order, with " | " between them and none after the last. An
// empty list still removes the placeholder and returns true.
INSTANTIATE_TEST_SUITE_P(
    Table, SkeletonOperationTest,
    ::testing::Values(
        OperationCase{"add_links_with_two_link_elements", two_links,
                      [](xml_skelton& s) { return s.add_links({"t", "a001.html"}); }, false, two_links_markup},
        OperationCase{"add_a_link_with_two_link_elements", two_links,
                      [](xml_skelton& s) { return s.add_a_link("a001.html", "t", ""); }, false, two_links_markup},
        OperationCase{"link_differing_in_case_is_no_placeholder", "<p><Link/></p>",
                      [](xml_skelton& s) { return s.add_links({}); }, false, "<p><Link/></p>"},
        OperationCase{"text_replaces_placeholder_with_all_its_content",
                      "<h1><mokuji class=\"c\">old <b>bold</b><i/></mokuji></h1>",
                      [](xml_skelton& s) { return s.replace_emptag_to_text("mokuji", "open-file"); }, true,
                      "<h1>open-file</h1>"},
        OperationCase{"text_for_placeholder_named_twice", "<h1><mokuji/><mokuji/></h1>",
                      [](xml_skelton& s) { return s.replace_emptag_to_text("mokuji", "x"); }, false,
                      "<h1><mokuji></mokuji><mokuji></mokuji></h1>"},
        OperationCase{"element_drops_placeholder_attributes_and_content",
                      "<div><rfile class=\"x\" id=\"y\">old<i>i</i></rfile></div>",
                      [](xml_skelton& s) { return s.replace_element("rfile", "pre", "io"); }, true,
                      "<div><pre>io</pre></div>"},
        OperationCase{"element_for_missing_placeholder", "<div><rfile/></div>",
                      [](xml_skelton& s) { return s.replace_element("rarguments", "pre", "x"); }, false,
                      "<div><rfile></rfile></div>"},
        OperationCase{"add_links_with_no_pair", one_link, [](xml_skelton& s) { return s.add_links({}); }, true,
                      "<p>see: .</p>"},
        OperationCase{"add_links_with_one_pair", one_link,
                      [](xml_skelton& s) { return s.add_links({"close-file", "a002.html"}); }, true,
                      "<p>see: <a href=\"a002.html\">close-file</a>.</p>"},
        OperationCase{"add_links_with_three_pairs_in_order", one_link,
                      [](xml_skelton& s) { return s.add_links({"C", "c.html", "A", "a.html", "B", "b.html"}); },
                      true,
                      "<p>see: <a href=\"c.html\">C</a> | <a href=\"a.html\">A</a> | <a href=\"b.html\">B</a>.</p>"},
        OperationCase{"add_links_with_empty_target_gives_anchor_without_href", one_link,
                      [](xml_skelton& s) { return s.add_links({"nowhere", "", "t", "a001.html"}); }, true,
                      "<p>see: <a>nowhere</a> | <a href=\"a001.html\">t</a>.</p>"},
        OperationCase{"add_a_link_twice_keeps_placeholder", "<p><link/></p>",
                      [](xml_skelton& s) {
                        // The first call puts its anchor inside the link element and leaves that
                        // element in place, so the second call can find it. The third argument
                        // goes before the new anchor, here ", " before "two". A failed first call
                        // skips the second.
                        return s.add_a_link("a001.html", "one", "") && s.add_a_link("a002.html", "two", ", ");
                      },
                      true, "<p><link><a href=\"a001.html\">one</a>, <a href=\"a002.html\">two</a></link></p>"}),
    [](const ::testing::TestParamInfo<OperationCase>& info) { return info.param.name; });

TEST_F(SkeletonTest, SearchElementLeavesNodeWhenNoSinglePlaceholder) {
  load("<p><twice/><twice/><once/></p>");
  dom::NodePtr before = skel.getTop();
  // Starts at the root, so a failed search that overwrote the argument would show.
  dom::NodePtr node = before;
  EXPECT_FALSE(skel.search_element("absent", node));
  EXPECT_FALSE(skel.search_element("twice", node));
  EXPECT_EQ(node, before);
  EXPECT_TRUE(skel.search_element("once", node));
  EXPECT_EQ(node->nodeName(), "once");
  EXPECT_EQ(node->parentNode(), before);
}

TEST_F(SkeletonTest, AddLinksWithOddListFailsAtLastText) {
  load(one_link);
  EXPECT_THROW(skel.add_links({"A", "a.html", "B"}), std::out_of_range);
  // Three strings make one full pair and a text whose target, at index 3, does not exist. The
  // first anchor and the separator are already in the tree when the exception leaves, with the
  // placeholder still behind them: nothing is rolled back.
  EXPECT_EQ(markup(), "<p>see: <a href=\"a.html\">A</a> | <link/>.</p>");
}

TEST_F(SkeletonTest, SaveReplacesExistingFileWithEscapedMarkup) {
  load("<html><body><p><link/></p></body></html>");
  dir.write("page.html", "an older and much longer page than the new one\r\n\r\n");
  ASSERT_TRUE(skel.add_links({"a<b & c", "x.html"}));
  EXPECT_TRUE(skel.save(dir.file("page.html")));
  // The whole file is compared, so leftover old content or a missing final CR LF fails here.
  EXPECT_EQ(dir.read("page.html"), "<html><body><p><a href=\"x.html\">a&lt;b &amp; c</a></p></body></html>\r\n");
  dom::NodePtr anchor = skel.getDoc()->getElementsByTagName("a").item(0);
  EXPECT_EQ(anchor->text(), "a<b & c");
}

TEST_F(SkeletonTest, FailedLoadShowsPathAndCodeThenPlaceAndCauseAndLeavesEmptyDocument) {
  // A good load comes first, so the null root below shows that a failed load drops the earlier
  // document.
  load("<p/>");
  const std::string missing = dir.file("missing.xml");
  EXPECT_FALSE(skel.load(missing));
  ASSERT_NE(skel.getDoc(), nullptr);
  EXPECT_EQ(skel.getTop(), nullptr);
  const std::int32_t code = skel.getDoc()->parseError().errorCode;
  EXPECT_NE(code, 0);
  EXPECT_EQ(messages.texts, std::vector<std::string>{missing + "のロードに失敗しました " + std::to_string(code) + "\r" +
                                                      missing + ": No such file or directory"});
}

TEST_F(SkeletonTest, SaveWithoutRootRaisesAndLeavesFileAlone) {
  dir.write("page.html", "kept\r\n");
  dir.write("broken.xml", "<p>");
  EXPECT_FALSE(skel.load(dir.file("broken.xml")));
  // The unclosed p leaves no root. save must throw before it opens the target for writing, or
  // "kept" would already be truncated.
  EXPECT_THROW(skel.save(dir.file("page.html")), dom::DomError);
  EXPECT_EQ(dir.read("page.html"), "kept\r\n");
}

}  // namespace
