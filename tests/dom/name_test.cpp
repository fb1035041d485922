// The names the layer makes: elements, attributes and processing-instruction
// targets are XML names, so that what it writes reads back.

#include <string>

#include <gtest/gtest.h>

#include "dom/document.h"
#include "dom_test_support.h"

namespace {

using dom_testing::parsed;

// Checks which names the factory methods accept and that an accepted name survives being written
// and parsed again. Each row of the table is tried as an element, an attribute and a
// processing-instruction target; a refused name must throw from all three and leave the document
// as it was. Further tests cover the reserved target xml and the wording of the error. The last
// one goes through the kinds of node and checks that changing a value touches neither the name nor
// an earlier copy.
struct NameCase {
  const char* name;
  bool valid;
};

// The quotes make an empty name or one with a leading blank visible in test output.
void PrintTo(const NameCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }

class Name : public testing::TestWithParam<NameCase> {};

TEST_P(Name, IsTakenForElementsAndAttributesOnlyWhenXmlReadsItBack) {
  const NameCase& c = GetParam();
  auto doc = parsed("<r/>");
  auto root = doc->documentElement();
  if (!c.valid) {
    EXPECT_THROW(doc->createElement(c.name), dom::DomError);
    EXPECT_THROW(doc->createAttribute(c.name), dom::DomError);
    EXPECT_THROW(doc->createProcessingInstruction(c.name, "data"), dom::DomError);
    EXPECT_EQ(doc->xml(), "<r></r>");
    return;
  }
  // One name is used in three places of the same document, so a single parse of the result checks
  // all of them. The root then has two children, the element and the processing instruction.
  auto element = root->appendChild(doc->createElement(c.name));
  auto attribute = doc->createAttribute(c.name);
  attribute->setNodeValue("v");
  element->attributes().setNamedItem(attribute);
  root->appendChild(doc->createProcessingInstruction(c.name, "data"));

  auto again = parsed(doc->xml());
  auto read_back = again->documentElement();
  ASSERT_NE(read_back, nullptr) << doc->xml();
  ASSERT_EQ(read_back->childNodes().length(), 2u);
  auto read_element = read_back->childNodes().item(0);
  EXPECT_EQ(read_element->nodeName(), c.name);
  ASSERT_EQ(read_element->attributes().length(), 1u);
  EXPECT_EQ(read_element->attributes().item(0)->nodeName(), c.name);
  EXPECT_EQ(read_back->childNodes().item(1)->nodeName(), c.name);
}

// The middle dot and the combining accent may stand inside a name but not begin one, which is why
// the accent appears both after A and, refused, before a. That refused literal is split in two
// because the a would otherwise be read as another hexadecimal digit of the escape.
INSTANTIATE_TEST_SUITE_P(
    Dom, Name,
    testing::Values(NameCase{"a", true}, NameCase{"xsl:value-of", true}, NameCase{"_x.y-z9", true},
                    NameCase{"完了", true}, NameCase{"\xc3\xa9\xc2\xb7-", true},  // é·-
                    NameCase{"A\xcc\x80", true},                                  // a combining grave accent
                    NameCase{"\xf0\x90\x80\x80", true},                           // U+10000
                    // The whole qualified name is one XML name: the parser
                    // reads these, so copies of what it read can be made.
                    NameCase{"a:b:c", true}, NameCase{":a", true},
                    NameCase{"", false}, NameCase{"*", false}, NameCase{"a b", false}, NameCase{" a", false},
                    NameCase{"a\tb", false}, NameCase{"1st", false}, NameCase{"-a", false}, NameCase{".a", false},
                    NameCase{"invalid^Name", false}, NameCase{"a>", false}, NameCase{"a/b", false},
                    NameCase{"a\"", false}, NameCase{"\xcc\x80" "a", false},  // a combining accent first
                    NameCase{"\xff", false}, NameCase{"a\xc3", false},         // not UTF-8
                    NameCase{"\xc0\xa1", false},                               // an overlong "!"
                    NameCase{"\xed\xa0\x80", false},                           // a surrogate
                    NameCase{"\xef\xbf\xbe", false}));                         // U+FFFE

// XML reserves the target xml in any mix of cases, but longer names that begin with it are
// allowed, as xml-stylesheet shows. It is inserted before the root and so comes back as the first
// child of the document.
TEST(Name, ATargetXmlInAnyCaseIsKeptForTheDeclaration) {
  auto doc = parsed("<r/>");
  for (const char* target : {"xml", "XML", "xMl"}) {
    SCOPED_TRACE(target);
    EXPECT_THROW(doc->createProcessingInstruction(target, "d"), dom::DomError);
  }
  auto pi = doc->createProcessingInstruction("xml-stylesheet", "href=\"s.css\"");
  doc->insertBefore(pi, doc->documentElement());
  EXPECT_EQ(parsed(doc->xml())->childNodes().item(0)->nodeName(), "xml-stylesheet");
}

TEST(Name, TheErrorQuotesTheNameRefused) {
  auto doc = parsed("<r/>");
  try {
    doc->createElement("invalid^Name");
    // Reached only when createElement did not throw; without it the test would pass with nothing
    // checked.
    ADD_FAILURE() << "no error";
  } catch (const dom::DomError& error) {
    EXPECT_NE(std::string(error.what()).find("\"invalid^Name\""), std::string::npos) << error.what();
  }
}

}  // namespace

// Each kind of node keeps its name and its value apart: setting the value
// leaves the name, copies keep both, and the kinds without a value have "".
TEST(Name, AndValueOfEveryKindOfNodeStayApart) {
  // The attribute p:k stands before the declaration of its prefix, which is valid because a
  // declaration applies to the whole start tag.
  auto doc = parsed("<!DOCTYPE r><r p:k=\"v\" xmlns:p=\"urn:p\"><p:e/>t<![CDATA[c]]><!--m--><?pi d?></r>");
  auto root = doc->documentElement();
  struct Case {
    dom::NodePtr node;
    const char* name;
    const char* value;
    const char* base_name;
  };
  // The base name is the part after the prefix. Kinds whose name is a fixed #-word have an empty
  // one.
  const Case cases[] = {
      {doc, "#document", "", ""},
      {doc->childNodes().item(0), "r", "", "r"},  // the document type
      {root, "r", "", "r"},
      {root->attributes().getNamedItem("p:k"), "p:k", "v", "k"},
      {root->childNodes().item(0), "p:e", "", "e"},
      {root->childNodes().item(1), "#text", "t", ""},
      {root->childNodes().item(2), "#cdata-section", "c", ""},
      {root->childNodes().item(3), "#comment", "m", ""},
      {root->childNodes().item(4), "pi", "d", "pi"},
      {doc->createDocumentFragment(), "#document-fragment", "", ""},
      {doc->createTextNode("made"), "#text", "made", ""},
      {doc->createProcessingInstruction("made", "data"), "made", "data", "made"},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.node, nullptr) << c.name;
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.node->nodeName(), c.name);
    EXPECT_EQ(c.node->nodeValue(), c.value);
    EXPECT_EQ(c.node->baseName(), c.base_name);
    // The copy is taken before the value changes, so the check after setNodeValue shows that the
    // two share no value.
    auto copy = c.node->cloneNode(true);
    EXPECT_EQ(copy->nodeName(), c.name);
    EXPECT_EQ(copy->nodeValue(), c.value);
    // A non-empty expected value marks the kinds that can be given a new one. For the others
    // setNodeValue must throw and leave the name alone.
    if (*c.value) {
      c.node->setNodeValue("new value");
      EXPECT_EQ(c.node->nodeName(), c.name);
      EXPECT_EQ(c.node->nodeValue(), "new value");
      EXPECT_EQ(copy->nodeValue(), c.value);
    } else {
      EXPECT_THROW(c.node->setNodeValue("x"), dom::DomError);
      EXPECT_EQ(c.node->nodeName(), c.name);
    }
  }
}
