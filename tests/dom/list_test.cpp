// Child lists and attribute maps: walked in order with range-for, live, and
// keeping their node alive however long they are kept (run under the
// sanitizers, a list that did not would read freed memory here).

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "dom/document.h"
#include "dom_test_support.h"

namespace {

using dom_testing::parsed;

std::string names_of(const dom::ChildList& list) {
  std::string names;
  for (const dom::NodePtr& node : list) names += node->nodeName() + " ";
  return names;
}

std::string names_of(const dom::AttributeMap& map) {
  std::string names;
  for (const dom::NodePtr& node : map) names += node->nodeName() + "=" + node->nodeValue() + " ";
  return names;
}

TEST(Walk, VisitsChildrenAndAttributesInOrder) {
  auto doc = parsed("<r xmlns:p=\"urn:p\" b=\"2\" a=\"1\"><x/>text<!--c--><p:y/></r>");
  auto root = doc->documentElement();
  EXPECT_EQ(names_of(root->childNodes()), "x #text #comment p:y ");
  EXPECT_EQ(names_of(root->attributes()), "xmlns:p=urn:p b=2 a=1 ");
  EXPECT_EQ(names_of(doc->childNodes()), "r ");

  auto empty = doc->createElement("e");
  EXPECT_TRUE(empty->childNodes().begin() == empty->childNodes().end());
  EXPECT_EQ(names_of(empty->attributes()), "");
  auto children = root->childNodes();
  EXPECT_EQ(std::count_if(children.begin(), children.end(),
                          [](const dom::NodePtr& n) { return n->nodeType() == dom::NODE_ELEMENT; }),
            2);
}

TEST(Walk, ReadsTheListAsItIsAtEachStep) {
  auto doc = parsed("<r><a/><b/><c/><d/></r>");
  auto root = doc->documentElement();
  std::string visited;
  // Each removal moves the later children up by one, so the walk sees every
  // second child and ends when it passes the shortened list.
  for (const dom::NodePtr& child : root->childNodes()) {
    visited += child->nodeName();
    root->removeChild(child);
  }
  EXPECT_EQ(visited, "ac");
  EXPECT_EQ(names_of(root->childNodes()), "b d ");

  auto attributes = root->attributes();
  auto late = doc->createAttribute("late");
  std::string seen;
  for (const dom::NodePtr& attribute : attributes) seen += attribute->nodeName();
  attributes.setNamedItem(late);
  for (const dom::NodePtr& attribute : attributes) seen += attribute->nodeName();
  EXPECT_EQ(seen, "late");
}

TEST(Walk, OverTheAttributesOfANodeThatHasNoneIsRefused) {
  auto doc = parsed("<r>text</r>");
  auto text = doc->documentElement()->childNodes().item(0);
  EXPECT_THROW(for (const auto& attribute : text->attributes()) (void)attribute, dom::DomError);
  EXPECT_THROW(for (const auto& attribute : doc->attributes()) (void)attribute, dom::DomError);
}

// Each list is taken from a node that nothing else holds: the list is the
// last thing that refers to it.
TEST(Lifetime, AListKeepsItsNodeAlive) {
  auto doc = parsed("<r k=\"v\" m=\"w\"><a>x</a><b/></r>");

  dom::AttributeMap map = doc->documentElement()->cloneNode(true)->attributes();
  EXPECT_EQ(map.length(), 2u);
  EXPECT_EQ(map.getNamedItem("m")->nodeValue(), "w");
  EXPECT_EQ(names_of(map), "k=v m=w ");
  EXPECT_EQ(map.setNamedItem(doc->createAttribute("n")), nullptr);
  EXPECT_EQ(map.item(2)->nodeName(), "n");

  dom::ChildList children = doc->documentElement()->cloneNode(true)->childNodes();
  ASSERT_EQ(children.length(), 2u);
  EXPECT_EQ(children.item(0)->xml(), "<a>x</a>");
  ASSERT_NE(children.item(1)->parentNode(), nullptr);
  EXPECT_EQ(children.item(1)->parentNode()->nodeName(), "r");
  EXPECT_EQ(names_of(children), "a b ");

  dom::ChildList of_a_document = parsed("<only/>")->childNodes();
  EXPECT_EQ(of_a_document.item(0)->nodeName(), "only");

  dom::ChildList::iterator first = doc->createElement("p")->childNodes().begin();
  EXPECT_TRUE(first == dom::ChildList::iterator());
  dom::ChildList::iterator kept = doc->documentElement()->cloneNode(true)->childNodes().begin();
  EXPECT_EQ((*kept)->nodeName(), "a");
  ++kept;
  EXPECT_EQ((*kept)->nodeName(), "b");
  EXPECT_TRUE(++kept == dom::ChildList::iterator());
}

TEST(Lifetime, ADocumentLivesWhileAListOfItsChildrenIsKept) {
  dom::ChildList children = parsed("<!--c--><r/>")->childNodes();
  ASSERT_EQ(children.length(), 2u);
  auto root = children.item(1);
  ASSERT_NE(root->parentNode(), nullptr);
  EXPECT_NE(root->ownerDocument(), nullptr);
  EXPECT_EQ(root->parentNode()->xml(), "<!--c-->\n<r></r>");
}

}  // namespace
