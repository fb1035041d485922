// dom::set_attribute, the one way the generator and the skeletons give an
// element an attribute: where the attribute comes from and what it replaces.

#include <string>

#include <gtest/gtest.h>

#include "dom/document.h"
#include "dom/set_attribute.h"
#include "dom_test_support.h"

namespace {

using dom_testing::parsed;

// Runs dom::set_attribute on small parsed elements and reads the result back as markup, then
// checks which document the new attribute belongs to and which arguments are refused. An attribute
// of the same name is replaced in its place, and a refused call leaves the element as it was.
TEST(SetAttribute, AddsOrReplacesByNameKeepingTheOrder) {
  struct Case {
    const char* element;
    const char* name;
    const char* value;
    const char* markup;
  };
  // In the second row the new value takes the place of the old one, ahead of id, where removing
  // and adding would have put it last. The last row gives the value unescaped; escaping happens
  // when the markup is written.
  const Case cases[] = {
      {"<e/>", "filename", "a001.html", "<e filename=\"a001.html\"></e>"},
      {"<e filename=\"old.html\" id=\"x\"/>", "filename", "a001.html", "<e filename=\"a001.html\" id=\"x\"></e>"},
      {"<e id=\"x\"/>", "Filename", "a", "<e id=\"x\" Filename=\"a\"></e>"},
      {"<e/>", "href", "", "<e href=\"\"></e>"},
      {"<e/>", "title", "a<b & \"c\"", "<e title=\"a&lt;b &amp; &quot;c&quot;\"></e>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.element + std::string(" ") + c.name);
    auto doc = parsed(c.element);
    dom::NodePtr element = doc->documentElement();
    dom::set_attribute(doc, element, c.name, c.value);
    EXPECT_EQ(element->xml(), c.markup);
  }
}

TEST(SetAttribute, TheAttributeIsMadeByTheGivenDocument) {
  auto list = parsed("<list><e/></list>");
  auto page = parsed("<html/>");
  dom::NodePtr entry = list->documentElement()->childNodes().item(0);
  dom::set_attribute(page, entry, "filename", "a001.html");
  dom::NodePtr attribute = entry->attributes().getNamedItem("filename");
  ASSERT_NE(attribute, nullptr);
  // The element belongs to `list`, yet its attribute belongs to `page`, the document passed in.
  EXPECT_EQ(attribute->ownerDocument(), page);
  EXPECT_EQ(attribute->nodeValue(), "a001.html");
}

TEST(SetAttribute, RefusesWithoutADocumentOrAnElementThatTakesAttributes) {
  auto doc = parsed("<r>text</r>");
  dom::NodePtr text = doc->documentElement()->childNodes().item(0);
  EXPECT_THROW(dom::set_attribute(nullptr, doc->documentElement(), "a", "v"), dom::DomError);
  EXPECT_THROW(dom::set_attribute(doc, nullptr, "a", "v"), dom::DomError);
  EXPECT_THROW(dom::set_attribute(doc, text, "a", "v"), dom::DomError);
  // The refused call on the text node has left no trace in the tree.
  EXPECT_EQ(doc->documentElement()->xml(), "<r>text</r>");
}

}  // namespace
