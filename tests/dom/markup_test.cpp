// The markup the layer writes, what save puts in a file, and what a round
// trip through both keeps.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dom/document.h"
#include "dom/markup.h"
#include "dom_test_support.h"
#include "tests/support/temp_dir.h"

namespace {

using dom_testing::parsed;
using dom_testing::round_trip;

// Compares the markup that nodes write with expected text, and follows it through save and load to
// see that nothing changes on the way. The first table fixes the escaping and the form of empty
// elements. The span test then checks the offsets reported for a watched node by cutting the
// markup at them and comparing the pieces with the nodes' own xml(). The save tests look at the
// bytes in the file: the declaration, the encoding and the characters that need a reference to
// survive.
struct MarkupCase {
  const char* text;
  const char* markup;
};

class Markup : public testing::TestWithParam<MarkupCase> {};

TEST_P(Markup, IsWrittenForBrowsersToRead) {
  EXPECT_EQ(round_trip(GetParam().text), GetParam().markup);
}

// Text escapes > but leaves quotes alone, and attribute values do the reverse. Browsers read
// <script/> as a start tag that is never closed, so an empty element gets an end tag unless its
// name is one of HTML's void elements, compared without regard to case. A void element that has
// content is written with both tags. In the last row the parser has already turned the raw line
// feed and tab of the attribute into blanks.
INSTANTIATE_TEST_SUITE_P(
    Dom, Markup,
    testing::Values(
        MarkupCase{"<p>a &amp; b &lt; c &gt; d \"q\" 'a'</p>", "<p>a &amp; b &lt; c &gt; d \"q\" 'a'</p>"},
        MarkupCase{"<a href=\"x&amp;y&lt;&quot;'&gt;\">t</a>", "<a href=\"x&amp;y&lt;&quot;'>\">t</a>"},
        MarkupCase{"<p/>", "<p></p>"},
        MarkupCase{"<head><script src=\"s.js\"/><link rel=\"s\"/></head>",
                   "<head><script src=\"s.js\"></script><link rel=\"s\"/></head>"},
        MarkupCase{"<a href=\"x\"/>", "<a href=\"x\"></a>"},
        MarkupCase{"<r><br/><hr/><img src=\"i\"/><input/><meta/><area/><base/><col/><embed/><param/>"
                   "<source/><track/><wbr/><BR/></r>",
                   "<r><br/><hr/><img src=\"i\"/><input/><meta/><area/><base/><col/><embed/><param/>"
                   "<source/><track/><wbr/><BR/></r>"},
        MarkupCase{"<r><br>not empty</br><brk/></r>", "<r><br>not empty</br><brk></brk></r>"},
        MarkupCase{"<r><!-- c --><?pi data?><?bare?><![CDATA[<x> & ]]></r>",
                   "<r><!-- c --><?pi data?><?bare?><![CDATA[<x> & ]]></r>"},
        // Written raw, these would come back as blanks and line feeds.
        MarkupCase{"<r a=\"&#9;tab&#10;lf&#13;cr&#13;&#10;\">x&#13;y&#13;&#10;z&#9;\n</r>",
                   "<r a=\"&#9;tab&#10;lf&#13;cr&#13;&#10;\">x&#13;y&#13;\nz\t\n</r>"},
        MarkupCase{"<r a=\"one\ntwo\tthree\">t</r>", "<r a=\"one two three\">t</r>"}));

// Every node of a tree, the root's markup, and for each node the span that
// xml() with that node watched reports: its own markup is the node's xml(),
// what its content span holds is its children's, one after the other.
TEST(MarkupSpans, BoundEachNodesOwnMarkupAndItsChildren) {
  for (const char* text :
       {"<r><p>a<b>x</b><br/><hr></hr><i/>t<!--c--><?pi d?><![CDATA[<]]></p><q a=\"1\"/><BLOCKQUOTE/></r>",
        "<r><p><p>nested</p></p><br><x/></br><?folianth-links?><!--</p>--></r>", "<BLOCKQUOTE/>"}) {
    const dom::DocumentPtr doc = parsed(text);
    const dom::NodePtr root = doc->documentElement();
    std::vector<dom::NodePtr> nodes{root};
    // Lists the tree level by level by appending to the vector being walked. The loop uses an
    // index because push_back may move the elements and would invalidate an iterator.
    for (std::size_t i = 0; i < nodes.size(); ++i)
      for (const dom::NodePtr& child : nodes[i]->childNodes()) nodes.push_back(child);
    for (const dom::NodePtr& node : nodes) {
      std::vector<dom::Node::MarkupSpan> spans;
      // Spans are matched to watched nodes by position. The null entry must still take up slot 0,
      // so the node's own span is spans[1].
      const dom::Node* const watched[] = {nullptr, node.get()};
      const std::string markup = root->xml(watched, spans);
      // Watching a node must not alter the markup.
      ASSERT_EQ(markup, root->xml());
      ASSERT_EQ(spans.size(), 2u);
      const dom::Node::MarkupSpan& span = spans[1];
      EXPECT_EQ(markup.substr(span.start, span.end - span.start), node->xml()) << text;
      std::string children;
      for (const dom::NodePtr& child : node->childNodes()) children += child->xml();
      EXPECT_LE(span.start, span.content_start);
      EXPECT_LE(span.content_end, span.end);
      EXPECT_EQ(markup.substr(span.content_start, span.content_end - span.content_start), children) << node->xml();
      // Children appended to the node would be written at content_end.
      if (node->nodeType() == dom::NODE_ELEMENT && !node->hasChildNodes() && !dom::is_void_element(node->nodeName())) {
        // Appends to a second parse of the same text, since a change to the first would spoil the
        // nodes still to be checked. Both walks visit nodes in the same order, so the index of
        // `node`, found from its address in the vector, picks its counterpart. For the lone
        // <BLOCKQUOTE/> content_end is 12, just after the start tag.
        const dom::DocumentPtr copy = parsed(text);
        std::vector<dom::NodePtr> copied{copy->documentElement()};
        for (std::size_t i = 0; i < copied.size(); ++i)
          for (const dom::NodePtr& child : copied[i]->childNodes()) copied.push_back(child);
        copied[&node - nodes.data()]->appendChild(copy->createElement("added"));
        EXPECT_EQ(copy->documentElement()->xml(),
                  markup.substr(0, span.content_end) + "<added></added>" + markup.substr(span.content_end));
      }
    }
  }
}

TEST(Markup, OfEachKindOfNode) {
  auto doc = parsed("<r a=\"1 &amp; 2\">x &lt; y</r>");
  auto root = doc->documentElement();
  EXPECT_EQ(root->attributes().item(0)->xml(), "a=\"1 &amp; 2\"");
  EXPECT_EQ(root->childNodes().item(0)->xml(), "x &lt; y");
  // The sequence ]]> would end a CDATA section early, so it is split over two: the first holds a]]
  // and the second >b.
  EXPECT_EQ(doc->createCDATASection("a]]>b")->xml(), "<![CDATA[a]]]]><![CDATA[>b]]>");
  EXPECT_EQ(doc->xml(), "<r a=\"1 &amp; 2\">x &lt; y</r>");
}

struct SaveCase {
  const char* text;
  const char* file;
};

class Save : public testing::TestWithParam<SaveCase> {};

// A declaration is written only when the text had one. It always comes out with double quotes, and
// the file ends with a line feed.
TEST_P(Save, WritesTheDeclarationTheTextHad) {
  testing_support::TempDir dir;
  parsed(GetParam().text)->save(dir.file("out.xml"));
  EXPECT_EQ(dir.read("out.xml"), GetParam().file);
}

INSTANTIATE_TEST_SUITE_P(
    Dom, Save,
    testing::Values(SaveCase{"<r/>", "<r></r>\n"},
                    SaveCase{"<?xml version=\"1.0\"?><r/>", "<?xml version=\"1.0\"?>\n<r></r>\n"},
                    SaveCase{"<?xml version='1.0' encoding='UTF-8' standalone='yes'?>\n<!--c-->\n<r>é</r>",
                             "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<!--c-->\n<r>é</r>\n"}));

// The values are set through the tree and not parsed, so they hold real carriage returns. Written
// raw, those would be read back as line feeds, and in the attribute tabs and line feeds would
// become blanks.
TEST(Save, TabsLineBreaksAndCarriageReturnsComeBackAsTheyWere) {
  const std::string value = "a\tb\nc\rd\r\ne";
  const std::string text = "x\ry\r\nz\t\n";
  auto doc = parsed("<r/>");
  auto root = doc->documentElement();
  auto attribute = doc->createAttribute("v");
  attribute->setNodeValue(value);
  root->attributes().setNamedItem(attribute);
  root->appendChild(doc->createTextNode(text));

  testing_support::TempDir dir;
  doc->save(dir.file("out.xml"));
  auto again = dom::Document::create();
  ASSERT_TRUE(again->load(dir.file("out.xml"))) << again->parseError().reason;
  auto read_back = again->documentElement();
  EXPECT_EQ(read_back->attributes().getNamedItem("v")->nodeValue(), value);
  ASSERT_EQ(read_back->childNodes().length(), 1u);
  EXPECT_EQ(read_back->childNodes().item(0)->nodeValue(), text);
  EXPECT_EQ(again->xml(), doc->xml());
}

TEST(Save, ADocumentWithoutRootElementIsRefusedAndNothingWritten) {
  testing_support::TempDir dir;
  auto doc = dom::Document::create();
  // A comment alone gives the document a child but no root element, and the refusal must leave no
  // file behind.
  doc->appendChild(doc->createComment("only"));
  EXPECT_THROW(doc->save(dir.file("out.xml")), dom::DomError);
  EXPECT_FALSE(dir.exists("out.xml"));
}

TEST(CodePage932, RoundTripKeepsTheBytesAndEscapesWhatItCannotHold) {
  // 完了 ～ ① ㈱ as code page 932 writes them.
  const std::string file =
      "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n"
      "<doc t=\"\x87\x40\">\x8a\xae\x97\xb9 \x81\x60 \x87\x40 \x87\x8a</doc>\n";
  testing_support::TempDir dir;
  dir.write("in.xml", file);
  auto doc = dom::Document::create();
  ASSERT_TRUE(doc->load(dir.file("in.xml"))) << doc->parseError().reason;
  EXPECT_EQ(doc->declaredEncoding(), "Shift_JIS");
  auto root = doc->documentElement();
  // These characters show that the name Shift_JIS is read as code page 932: the bytes 81 60 give
  // U+FF5E and not the wave dash U+301C, and 87 40 gives the circled one, which plain Shift_JIS
  // lacks.
  EXPECT_EQ(root->text(), "完了 \uFF5E \u2460 \u3231");
  EXPECT_EQ(root->attributes().getNamedItem("t")->text(), "\u2460");

  doc->save(dir.file("same.xml"));
  EXPECT_EQ(dir.read("same.xml"), file);

  root->appendChild(doc->createTextNode("é<"));
  doc->save(dir.file("more.xml"));
  std::string saved = dir.read("more.xml");
  // The code page has no é, so a hexadecimal character reference must follow the last bytes of the
  // old text directly. Reading the file again turns it back into é.
  EXPECT_NE(saved.find("\x87\x8a&#x"), std::string::npos) << saved;
  auto again = dom::Document::create();
  ASSERT_TRUE(again->load(dir.file("more.xml"))) << again->parseError().reason;
  EXPECT_EQ(again->documentElement()->text(), "完了 \uFF5E \u2460 \u3231é<");
}

}  // namespace
