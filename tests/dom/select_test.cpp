// Single-node selection: XPath patterns from a node in a tree or from a copy
// that stands in none, prefixes and namespaces.

#include <string>

#include <gtest/gtest.h>

#include "dom/document.h"
#include "dom_test_support.h"

namespace {

using dom_testing::parsed;

// Checks selectSingleNode mostly by the markup of the node it returns, with an empty string
// standing for no node. The fixture holds the same item twice, once in its parsed tree and once
// rebuilt from clones without a parent; the table of patterns runs on the first, and the tests
// after it take the copy and malformed patterns. The last three tests parse documents of their own
// to settle how prefixes are resolved: by declaration, or as written for names made without a
// namespace.
struct SelectCase {
  const char* pattern;
  const char* markup;  // "" for no node
};

// Plain TEST_F tests share this fixture and have no parameter, so SetUp must not call GetParam.
class SelectFromItem : public testing::TestWithParam<SelectCase> {
 protected:
  // The first item, in its tree and as a copy standing in none.
  void SetUp() override {
    // The second title and the second item give the patterns something to pass over, and let one
    // of them climb out of the item and down into its neighbour.
    doc = parsed("<r><item id=\"7\"><title>Apple</title><note>red</note><title>Second</title></item>"
                 "<item id=\"8\"><title>Pear</title></item></r>");
    attached = doc->documentElement()->childNodes().item(0);
    detached = doc->createElement("item");
    // Appends clones, since appending the children themselves would move them out of `attached`.
    // The id attribute is not copied.
    for (const auto& child : attached->childNodes()) detached->appendChild(child->cloneNode(true));
  }
  static std::string markup_of(const dom::NodePtr& node) { return node ? node->xml() : std::string(); }

  // Held for the whole test: without its document, `attached` would lose its parent and the
  // patterns that climb would find nothing.
  dom::DocumentPtr doc;
  dom::NodePtr attached;
  dom::NodePtr detached;
};

TEST_P(SelectFromItem, GivesTheFirstSelectedNodeOrNone) {
  EXPECT_EQ(markup_of(attached->selectSingleNode(GetParam().pattern)), GetParam().markup);
}

// A union gives whichever node comes first in the document: for note | title[2] that is the note,
// which stands between the two titles. The last two patterns are valid but yield a number and a
// string, so they give no node and raise no error.
INSTANTIATE_TEST_SUITE_P(Dom, SelectFromItem,
                         testing::Values(SelectCase{"title", "<title>Apple</title>"},
                                         SelectCase{"note", "<note>red</note>"},
                                         SelectCase{"missing", ""},
                                         SelectCase{"title[2]", "<title>Second</title>"},
                                         SelectCase{"title | note", "<title>Apple</title>"},
                                         SelectCase{"note | title[2]", "<note>red</note>"},
                                         SelectCase{"../item[2]/title", "<title>Pear</title>"},
                                         SelectCase{"//title", "<title>Apple</title>"},
                                         SelectCase{"@id", "id=\"7\""},
                                         SelectCase{"title/text()", "Apple"},
                                         SelectCase{"count(*)", ""},
                                         SelectCase{"string(title)", ""}));

TEST_F(SelectFromItem, WorksOnACopyThatStandsInNoTree) {
  auto title = detached->selectSingleNode("title");
  ASSERT_NE(title, nullptr);
  // Compares handles, not markup: the result is the very node in the copy.
  EXPECT_EQ(title, detached->childNodes().item(0));
  EXPECT_EQ(detached->selectSingleNode("note[. = 'red']"), detached->childNodes().item(1));
  EXPECT_EQ(detached->selectSingleNode("missing"), nullptr);
  // The search must leave the copy as it was, without a parent.
  EXPECT_EQ(detached->parentNode(), nullptr);
}

TEST_F(SelectFromItem, AMalformedPatternRaisesAnErrorNamingIt) {
  for (const char* pattern : {"title[", "", "///", "title(", "no-such-function()"}) {
    SCOPED_TRACE(pattern);
    try {
      attached->selectSingleNode(pattern);
      ADD_FAILURE() << "no error";
    } catch (const dom::DomError& error) {
      // The message has to quote the pattern, so the empty pattern shows as two quotation marks
      // side by side.
      EXPECT_NE(std::string(error.what()).find(std::string("\"") + pattern + "\""), std::string::npos)
          << error.what();
    }
  }
}

TEST(Select, PrefixesDeclaredAboveCanBeUsedAndUnknownOnesAreErrors) {
  auto doc = parsed("<x:r xmlns:x=\"urn:x\"><x:a>1</x:a><b>2</b></x:r>");
  auto root = doc->documentElement();
  EXPECT_EQ(root->selectSingleNode("x:a")->text(), "1");
  EXPECT_EQ(root->selectSingleNode("b")->text(), "2");
  // An unknown prefix raises an error instead of giving null, so it cannot be mistaken for a node
  // that is missing.
  EXPECT_THROW(root->selectSingleNode("y:a"), dom::DomError);
  EXPECT_THROW(parsed("<r/>")->documentElement()->selectSingleNode("x:a"), dom::DomError);
}

// createElement makes a name from its qualified name only, as the bench's
// copies of source elements are made.
TEST(Select, APrefixOfNamesMadeWithoutANamespaceIsReadAsWritten) {
  auto source = parsed("<doc xmlns:x=\"urn:x\"><x:title>in the tree</x:title></doc>");
  auto copy = source->createElement("item");
  copy->appendChild(source->createElement("title"))->setText("plain");
  copy->appendChild(source->createElement("x:title"))->setText("copied");
  copy->appendChild(source->createElement("z:title"))->setText("other prefix");
  EXPECT_EQ(copy->selectSingleNode("x:title")->text(), "copied");
  // No declaration for z exists anywhere; the prefix is accepted because an element of the copy
  // bears it. No name there bears y, so that one is an error.
  EXPECT_EQ(copy->selectSingleNode("z:title")->text(), "other prefix");
  EXPECT_EQ(copy->selectSingleNode("title")->text(), "plain");
  EXPECT_THROW(copy->selectSingleNode("y:title"), dom::DomError);

  // Within the scope of a declaration, such a name reads as its markup does.
  auto root = source->documentElement();
  auto made = root->appendChild(source->createElement("x:made"));
  EXPECT_EQ(root->selectSingleNode("x:made"), made);
  // The element from the parsed markup is still found by the same prefix, next to the one made
  // without a namespace.
  EXPECT_EQ(root->selectSingleNode("x:title")->text(), "in the tree");
  auto attribute = source->createAttribute("x:k");
  attribute->setNodeValue("v");
  made->attributes().setNamedItem(attribute);
  EXPECT_EQ(root->selectSingleNode("x:made/@x:k"), attribute);
}

TEST(Select, NamesMatchAsWrittenUnderADefaultNamespace) {
  auto doc = parsed("<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>T</title></head></html>");
  // Plain XPath 1.0 would find nothing here, because an unprefixed name there means one in no
  // namespace.
  EXPECT_EQ(doc->documentElement()->selectSingleNode("head/title")->text(), "T");
  EXPECT_EQ(doc->selectSingleNode("/html/head"), doc->documentElement()->childNodes().item(0));
}

}  // namespace
