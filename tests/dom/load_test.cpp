// Loading a document: white space, parse errors, source lines, namespaces,
// encodings and the document type.

#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "dom/document.h"
#include "dom_test_support.h"
#include "tests/support/temp_dir.h"

namespace {

using dom_testing::parsed;
using dom_testing::round_trip;

// Loads documents from strings and files and checks the resulting tree: which white space
// survives, where errors are reported, which source line a node remembers, and how namespaces,
// encodings and the document type come through. The table tests compare the root's markup or the
// fields of the parse error, and the others walk the child lists by index. Those indexes rely on
// white space between elements having been dropped. A failed load must leave the document empty,
// with the error describing that load and no earlier one.
struct WhiteSpaceCase {
  const char* text;
  const char* markup;
};

class WhiteSpace : public testing::TestWithParam<WhiteSpaceCase> {};

TEST_P(WhiteSpace, AloneBetweenMarkupIsDroppedOtherwiseKept) {
  EXPECT_EQ(round_trip(GetParam().text), GetParam().markup);
}

// A blank counts as content when it stands in a text with other characters, in a CDATA section or
// under xml:space="preserve". That attribute is inherited until an inner element sets it again: in
// the last row a goes back to dropping blanks, while its sibling c still keeps its own.
INSTANTIATE_TEST_SUITE_P(
    Dom, WhiteSpace,
    testing::Values(
        WhiteSpaceCase{"<r>\n  <e>\n    <title>t</title>\n  </e>\n  <e/>\n</r>", "<r><e><title>t</title></e><e></e></r>"},
        WhiteSpaceCase{"<r><a>  two  words \n</a></r>", "<r><a>  two  words \n</a></r>"},
        WhiteSpaceCase{"<r> <!--c--> <?p d?>\t</r>", "<r><!--c--><?p d?></r>"},
        WhiteSpaceCase{"<r><![CDATA[ ]]></r>", "<r><![CDATA[ ]]></r>"},
        WhiteSpaceCase{"<r xml:space=\"preserve\">\n<a> </a></r>", "<r xml:space=\"preserve\">\n<a> </a></r>"},
        WhiteSpaceCase{"<r xml:space=\"preserve\"><a xml:space=\"default\"> <b/> </a><c> </c></r>",
                       "<r xml:space=\"preserve\"><a xml:space=\"default\"><b></b></a><c> </c></r>"}));

TEST(Load, EveryChildOfAnEntryListRootIsAnEntryWithItsTitleFirst) {
  auto doc = parsed("<list>\n  <entry>\n    <title>open</title>\n    <file>io</file>\n  </entry>\n"
                    "  <entry>\n    <title>close</title>\n  </entry>\n</list>\n");
  auto root = doc->documentElement();
  ASSERT_EQ(root->childNodes().length(), 2u);
  // The title is at index 0 only because the line break and indentation before it made no text
  // node.
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(root->childNodes().item(i)->childNodes().item(0)->nodeName(), "title");
  }
  EXPECT_EQ(root->childNodes().item(1)->childNodes().item(0)->text(), "close");
}

// One malformed text, the position its error must have, with line and column counted from 1, and a
// part of the message.
struct MalformedCase {
  const char* text;
  int line;
  int linepos;
  const char* reason_part;
};

class Malformed : public testing::TestWithParam<MalformedCase> {};

TEST_P(Malformed, ReportsTheFirstComplaintAndLeavesTheDocumentEmpty) {
  // Starts from a loaded document to show that a failed load also discards the earlier content.
  auto doc = parsed("<old>kept until the next load</old>");
  EXPECT_FALSE(doc->loadXML(GetParam().text));
  const auto& error = doc->parseError();
  EXPECT_NE(error.errorCode, 0);
  EXPECT_EQ(error.line, GetParam().line);
  EXPECT_EQ(error.linepos, GetParam().linepos);
  EXPECT_NE(error.reason.find(GetParam().reason_part), std::string::npos) << error.reason;
  // libxml2 ends its messages with a line feed, which must not reach the reason.
  EXPECT_NE(error.reason.back(), '\n');
  EXPECT_FALSE(doc->hasChildNodes());
  EXPECT_EQ(doc->documentElement(), nullptr);
}

// The column is where the parser stood when it complained, often just past the markup at fault. In
// the first row two blanks, <b> and </c> fill columns 1 to 9, so the mismatch is reported at 10.
// The extra root element is reported at its start.
INSTANTIATE_TEST_SUITE_P(
    Dom, Malformed,
    testing::Values(MalformedCase{"<a>\n  <b></c>\n", 2, 10, "Opening and ending tag mismatch"},
                    MalformedCase{"<a>&nbsp;</a>", 1, 10, "Entity 'nbsp' not defined"},
                    MalformedCase{"<a/>\n<b/>", 2, 1, "Extra content"},
                    MalformedCase{"", 1, 1, "empty"}));

TEST(Load, AMissingFileIsAParseErrorNamingThePath) {
  testing_support::TempDir dir;
  auto doc = dom::Document::create();
  std::string path = dir.file("nowhere.xml");
  EXPECT_FALSE(doc->load(path));
  EXPECT_NE(doc->parseError().errorCode, 0);
  // No text was read, so there is no line to name and it stays 0.
  EXPECT_EQ(doc->parseError().line, 0);
  EXPECT_NE(doc->parseError().reason.find(path), std::string::npos) << doc->parseError().reason;
  EXPECT_FALSE(doc->load(dir.dir()));  // a directory reads as no file either
  EXPECT_NE(doc->parseError().errorCode, 0);
}

TEST(Load, SuccessClearsTheParseError) {
  auto doc = dom::Document::create();
  EXPECT_FALSE(doc->loadXML("<a>"));
  EXPECT_TRUE(doc->loadXML("<a/>"));
  EXPECT_EQ(doc->parseError().errorCode, 0);
  EXPECT_EQ(doc->parseError().reason, "");
}

// The root's content is converted piece by piece while it is parsed, each
// time one of its child elements ends: text, references and the nodes
// around the root must come out as from one piece.
TEST(Load, RootContentReadPieceByPieceComesOutWhole) {
  auto doc = parsed("<?xml version=\"1.0\"?>\n<!DOCTYPE r [<!ENTITY e \"E<i>n</i>\">]>\n<!--before-->\n"
                    "<r k=\"v\">a<b/>x&e;y<c><d/></c>\n  <e/>z&amp;<f/>\n</r>\n<!--after--><?pi d?>");
  // The XML declaration is not part of xml(), and each node at the top level goes on a line of its
  // own.
  EXPECT_EQ(doc->xml(),
            "<!DOCTYPE r [\n<!ENTITY e \"E<i>n</i>\">\n]>\n<!--before-->\n"
            "<r k=\"v\">a<b></b>xE<i>n</i>y<c><d></d></c><e></e>z&amp;<f></f></r>\n<!--after-->\n<?pi d?>");
  auto root = doc->documentElement();
  // The nine are a, <b>, xE, <i>, y, <c>, <e>, z& and <f>. The entity's leading E joins the x
  // before it, and the white space after </c> and after <f/> is dropped.
  ASSERT_EQ(root->childNodes().length(), 9u);
  EXPECT_EQ(root->childNodes().item(2)->nodeValue(), "xE");
  EXPECT_EQ(root->childNodes().item(7)->nodeValue(), "z&");
  EXPECT_EQ(root->childNodes().item(7)->sourceLine(), 5);
}

// libxml2 takes a text of at most ten million bytes. One past that, in one
// run or cut by a reference or by line breaks, is refused as such: never
// loaded cut short, whatever pieces the parser happened to read it in.
TEST(Load, ATextPastTheParsersLimitIsRefusedNeverCut) {
  const std::string half(6'000'000, 'x');
  // 11,000 lines of 999 letters and a line feed make 11,000,000 bytes, past the limit although no
  // single line is long.
  const std::string lines = [] {
    std::string text;
    for (int i = 0; i < 11'000; ++i) text += std::string(999, 'y') + "\n";
    return text;
  }();
  const std::pair<const char*, std::string> too_long[] = {
      {"one run", half + half},
      {"cut by a reference", half + "&amp;" + half},
      {"in lines", lines},
  };
  for (const auto& [what, text] : too_long) {
    auto doc = dom::Document::create();
    EXPECT_FALSE(doc->loadXML("<r><e>" + text + "</e></r>")) << what;
    EXPECT_NE(doc->parseError().reason.find("huge text node"), std::string::npos)
        << what << ": " << doc->parseError().reason;
    EXPECT_FALSE(doc->hasChildNodes()) << what;
  }
  auto doc = dom::Document::create();
  // A text below the limit must load whole even when a reference cuts it: 6,000,000 + 1 for the &
  // + 3,000,000 = 9,000,001 bytes.
  ASSERT_TRUE(doc->loadXML("<r><e>" + half + "&amp;" + half.substr(0, 3'000'000) + "</e></r>"));
  EXPECT_EQ(doc->documentElement()->text().size(), 9'000'001u);
}

TEST(Load, NodesRememberTheirSourceLinePastSixtyFiveThousand) {
  std::string text = "<r>\n<a k=\"v\"/>\n\n<b>t</b>" + std::string(70000, '\n') + "<c>far</c><d/></r>";
  auto root = parsed(text)->documentElement();
  EXPECT_EQ(root->sourceLine(), 1);
  auto a = root->childNodes().item(0);
  EXPECT_EQ(a->sourceLine(), 2);
  EXPECT_EQ(a->attributes().getNamedItem("k")->sourceLine(), 2);
  EXPECT_EQ(root->childNodes().item(1)->sourceLine(), 4);
  EXPECT_EQ(root->childNodes().item(1)->childNodes().item(0)->sourceLine(), 4);
  EXPECT_EQ(root->childNodes().item(2)->sourceLine(), 70004);
  EXPECT_EQ(root->childNodes().item(3)->sourceLine(), 70004);
  EXPECT_EQ(parsed("<r/>")->createElement("new")->sourceLine(), 0);
}

TEST(Load, NamespacesKeepPrefixesUrisAndTheirDeclarations) {
  const char* text = "<x:r xmlns:x=\"urn:x\" xmlns=\"urn:d\" x:a=\"1\" b=\"2\"><c/><x:c/></x:r>";
  auto root = parsed(text)->documentElement();
  EXPECT_EQ(root->nodeName(), "x:r");
  EXPECT_EQ(root->prefix(), "x");
  EXPECT_EQ(root->baseName(), "r");
  EXPECT_EQ(root->namespaceURI(), "urn:x");
  auto attributes = root->attributes();
  // The two namespace declarations count as attributes and come before the ordinary ones.
  ASSERT_EQ(attributes.length(), 4u);
  EXPECT_EQ(attributes.item(0)->nodeName(), "xmlns:x");
  EXPECT_EQ(attributes.item(1)->nodeName(), "xmlns");
  EXPECT_EQ(attributes.item(2)->namespaceURI(), "urn:x");
  // A default namespace applies to elements without a prefix but not to attributes, so b has none
  // while <c> below is in urn:d.
  EXPECT_EQ(attributes.item(3)->namespaceURI(), "");
  EXPECT_EQ(root->childNodes().item(0)->namespaceURI(), "urn:d");
  EXPECT_EQ(root->childNodes().item(1)->baseName(), "c");
  EXPECT_EQ(root->xml(), "<x:r xmlns:x=\"urn:x\" xmlns=\"urn:d\" x:a=\"1\" b=\"2\"><c></c><x:c></x:c></x:r>");
}

// The string is UTF-8 already, and decoding it as Shift_JIS would garble it. The declared name is
// still kept, since save writes the file in that encoding.
TEST(Load, TextIgnoresTheEncodingItDeclaresButRemembersIt) {
  auto doc = parsed("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><r>完了 ～</r>");
  EXPECT_EQ(doc->documentElement()->text(), "完了 ～");
  EXPECT_EQ(doc->declaredEncoding(), "Shift_JIS");
}

TEST(Load, DocumentTypeIsKeptAndWrittenBackAsItStood) {
  const char* doctype =
      "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
      "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">";
  auto doc = parsed(std::string(doctype) + "<!--head--><html/>");
  ASSERT_EQ(doc->childNodes().length(), 3u);
  EXPECT_EQ(doc->childNodes().item(0)->nodeType(), dom::NODE_DOCUMENT_TYPE);
  EXPECT_EQ(doc->childNodes().item(0)->nodeName(), "html");
  EXPECT_EQ(doc->xml(), std::string(doctype) + "\n<!--head-->\n<html></html>");
}

}  // namespace

// The column in display columns beside the parser's: from the text of the
// line as the parser holds it, whatever the file's encoding.
TEST(Load, AComplaintsColumnIsAlsoCountedInDisplayColumns) {
  struct Case {
    std::string bytes;
    int linepos, display_column;
  };
  const std::string shift_jis_japanese = "\x93\xfa\x96\x7b\x8c\xea";  // 日本語
  // Both columns count from 1 and point just past </c>. The parser's counts characters: 3 for <b>,
  // 3 for the text and 4 for </c> give 11. The display column counts each Japanese character as
  // two, giving 14, and takes a tab to the next multiple of eight, so the tab row has 8 + 8 + 1 =
  // 17.
  for (const Case& c : {
           Case{"<a>\n<b>abc</c>\n</a>", 11, 11},
           Case{"<a>\n<b>日本語</c>\n</a>", 11, 14},
           Case{"<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<a>\n<b>" + shift_jis_japanese + "</c>\n</a>", 11, 14},
           Case{"<a>\n\t<b>x</c>\n</a>", 10, 17},
       }) {
    testing_support::TempDir dir;
    dir.write("doc.xml", c.bytes);
    auto doc = dom::Document::create();
    // Goes through a file because loadXML ignores the declared encoding, and the Shift_JIS row
    // needs it applied.
    EXPECT_FALSE(doc->load(dir.file("doc.xml")));
    EXPECT_EQ(doc->parseError().linepos, c.linepos) << c.bytes;
    EXPECT_EQ(doc->parseError().display_column, c.display_column) << c.bytes;
  }
}
