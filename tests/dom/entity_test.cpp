// Entities on load: internal ones expanded, files outside never read,
// expansion bombs refused.

#include <string>

#include <gtest/gtest.h>

#include "dom/document.h"
#include "dom_test_support.h"
#include "tests/support/temp_dir.h"

namespace {

using dom_testing::parsed;
using dom_testing::round_trip;

// Loads documents that declare entities and checks what is left of them in the tree and in the
// markup. Internal entities must vanish into the text around them, while a reference to an outside
// file must stay a reference node with no text of its own. The fixture puts files with a marker
// word next to the document, so a read of either would show in the output. Generated nests of
// entities then test the limit on expansion from both sides.
struct ExpansionCase {
  const char* text;
  const char* markup;
};

class InternalEntity : public testing::TestWithParam<ExpansionCase> {};

TEST_P(InternalEntity, IsExpandedInPlace) {
  EXPECT_EQ(round_trip(GetParam().text), GetParam().markup);
}

// In the first row e uses f before f is declared, which works because f is looked up only when e
// is expanded. In the second, the declaration turns F&#38;#38; into F&#38;, its use turns that
// into F&, and the markup writes F&amp;.
INSTANTIATE_TEST_SUITE_P(
    Dom, InternalEntity,
    testing::Values(
        ExpansionCase{"<!DOCTYPE r [<!ENTITY e \"hi <b>&f;</b>\"><!ENTITY f \"F\">]><r>x&e;y&e;</r>",
                      "<r>xhi <b>F</b>yhi <b>F</b></r>"},
        ExpansionCase{"<!DOCTYPE r [<!ENTITY f \"F&#38;#38;\"><!ENTITY e \"x&f;\">]><r a=\"1&e;2\"/>",
                      "<r a=\"1xF&amp;2\"></r>"},
        ExpansionCase{"<!DOCTYPE r [<!ENTITY e \"v\">]><r a=\"&e;\">&e;</r>", "<r a=\"v\">v</r>"},
        ExpansionCase{"<r a=\"&#x5B8C;&amp;\">&#x5B8C;&lt;&#65;</r>", "<r a=\"完&amp;\">完&lt;A</r>"}));

TEST(Entity, ExpandedTextJoinsTheTextAroundTheReference) {
  auto root = parsed("<!DOCTYPE r [<!ENTITY e \"middle\">]><r>\n  before &e; after\n</r>")->documentElement();
  ASSERT_EQ(root->childNodes().length(), 1u);
  EXPECT_EQ(root->childNodes().item(0)->nodeValue(), "\n  before middle after\n");
}

class OutsideFiles : public testing::Test {
 protected:
  void SetUp() override {
    dir.write("secret.txt", "TOPSECRET");
    dir.write("secret.dtd", "<!ENTITY e \"TOPSECRET\">");
  }

  // Loads `text` from a file beside the secrets and checks that none of them
  // reached the document.
  dom::DocumentPtr load_beside_secrets(const std::string& text) {
    // The document lies in the same directory as the secrets, so a relative name such as
    // secret.txt leads to a file that exists.
    dir.write("doc.xml", text);
    auto doc = dom::Document::create();
    EXPECT_TRUE(doc->load(dir.file("doc.xml"))) << doc->parseError().reason;
    EXPECT_EQ(doc->xml().find("TOPSECRET"), std::string::npos) << doc->xml();
    return doc;
  }

  testing_support::TempDir dir;
};

TEST_F(OutsideFiles, AnExternalEntityIsNeverReadAndStaysAReference) {
  auto doc = load_beside_secrets("<!DOCTYPE r [<!ENTITY e SYSTEM \"secret.txt\">]><r>a&e;b</r>");
  auto root = doc->documentElement();
  ASSERT_EQ(root->childNodes().length(), 3u);
  auto reference = root->childNodes().item(1);
  EXPECT_EQ(reference->nodeType(), dom::NODE_ENTITY_REFERENCE);
  EXPECT_EQ(reference->nodeName(), "e");
  EXPECT_EQ(root->text(), "ab");
  EXPECT_EQ(root->xml(), "<r>a&e;b</r>");

  // Text loaded from memory has no directory of its own, so this reference names the file by an
  // absolute URL.
  auto by_url = dom::Document::create();
  ASSERT_TRUE(by_url->loadXML("<!DOCTYPE r [<!ENTITY e SYSTEM \"file://" + dir.file("secret.txt") +
                              "\">]><r>&e;</r>"));
  EXPECT_EQ(by_url->documentElement()->text(), "");
}

// With an external DTD left unread, the entity may be declared there, so XML does not count the
// reference as an error. The children are x, &e;, y and &nbsp;, which puts the last reference at
// index 3.
TEST_F(OutsideFiles, AnUndeclaredEntityUnderAnUnreadExternalDtdStaysAReference) {
  auto doc = load_beside_secrets("<!DOCTYPE r SYSTEM \"secret.dtd\"><r>x&e;y&nbsp;</r>");
  EXPECT_EQ(doc->documentElement()->xml(), "<r>x&e;y&nbsp;</r>");
  EXPECT_EQ(doc->documentElement()->childNodes().item(3)->nodeType(), dom::NODE_ENTITY_REFERENCE);
}

TEST_F(OutsideFiles, AnExternalParameterEntityIsNeverRead) {
  auto doc = load_beside_secrets("<!DOCTYPE r [<!ENTITY % p SYSTEM \"secret.dtd\"> %p;]><r>x</r>");
  EXPECT_EQ(doc->documentElement()->text(), "x");
}

// Declares e0 as `innermost` and each further level as `fan_out` references to the level below,
// then refers to the top level `references` times. The expanded size is innermost * fan_out^levels
// * references: 3 * 10^9 bytes for the billion laughs.
std::string nested_entities(int levels, int fan_out, const std::string& innermost, int references) {
  std::string text = "<!DOCTYPE r [<!ENTITY e0 \"" + innermost + "\">";
  for (int level = 1; level <= levels; ++level) {
    text += "<!ENTITY e" + std::to_string(level) + " \"";
    for (int i = 0; i < fan_out; ++i) text += "&e" + std::to_string(level - 1) + ";";
    text += "\">";
  }
  text += "]><r>";
  for (int i = 0; i < references; ++i) text += "&e" + std::to_string(levels) + ";";
  return text + "</r>";
}

TEST(Entity, ExpansionFarBeyondTheTextIsRefused) {
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"billion laughs", nested_entities(9, 10, "lol", 1)},
      // 5 kB of text that libxml2 accepts but that expands to 100 MB.
      {"wide fan-out", nested_entities(1, 100, std::string(1000, 'x'), 1000)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto doc = dom::Document::create();
    EXPECT_FALSE(doc->loadXML(c.text));
    EXPECT_NE(doc->parseError().errorCode, 0);
    EXPECT_FALSE(doc->hasChildNodes());
  }
  // The exact reason is checked only for the wide case, which the parser itself lets through.
  auto doc = dom::Document::create();
  doc->loadXML(cases[1].text);
  EXPECT_EQ(doc->parseError().reason, "entity expansion too large");
}

TEST(Entity, ModestExpansionIsAccepted) {
  // About 230 bytes of text grow to 100 * 10 * 10 = 10,000 characters, which must stay within the
  // limit.
  auto root = parsed(nested_entities(1, 10, std::string(100, 'x'), 10))->documentElement();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->text(), std::string(100 * 10 * 10, 'x'));
}

}  // namespace
