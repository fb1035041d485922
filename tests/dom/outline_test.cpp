// The outline reader against the tree: for every document it accepts, the
// same entries, children, texts and lines as Document::load gives; anything
// it does not represent exactly is declined.

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dom/document.h"
#include "dom/outline.h"
#include "tests/support/temp_dir.h"

namespace {

struct SeenChild {
  std::string name;
  std::string text;
  int line = 0;
  bool operator==(const SeenChild&) const = default;
};

struct SeenEntry {
  std::string name;
  int line = 0;
  std::vector<SeenChild> children;
  bool operator==(const SeenEntry&) const = default;
};

std::string shown(const std::vector<SeenEntry>& entries) {
  std::ostringstream out;
  for (const auto& entry : entries) {
    out << "<" << entry.name << "@" << entry.line << ">";
    for (const auto& child : entry.children) {
      out << " [" << child.name << "@" << child.line << " \"" << child.text << "\"]";
    }
    out << "\n";
  }
  return out.str();
}

struct Outlined {
  bool whole = false;
  std::vector<SeenEntry> entries;
};

Outlined outline_of(const std::string& path) {
  Outlined result;
  result.whole = dom::read_outline(path, [&](const dom::OutlineElement& element) {
    SeenEntry entry{std::string(element.name), element.line, {}};
    for (const auto& child : element.children) {
      entry.children.push_back({std::string(child.name), std::string(child.text), child.line});
    }
    result.entries.push_back(std::move(entry));
  });
  return result;
}

// What a caller reads of the tree: each child of the root and each of its
// children.
std::vector<SeenEntry> tree_walk_of(const std::string& path) {
  auto doc = dom::Document::create();
  EXPECT_TRUE(doc->load(path)) << doc->parseError().reason;
  std::vector<SeenEntry> entries;
  auto root = doc->documentElement();
  if (!root) return entries;
  for (const auto& node : root->childNodes()) {
    SeenEntry entry{node->nodeName(), node->sourceLine(), {}};
    EXPECT_EQ(node->nodeType(), dom::NODE_ELEMENT) << node->nodeName();
    for (const auto& child : node->childNodes()) {
      EXPECT_TRUE(child->nodeType() == dom::NODE_ELEMENT || child->nodeType() == dom::NODE_TEXT) << child->nodeName();
      entry.children.push_back({child->nodeName(), child->text(), child->sourceLine()});
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

// ASCII text as UTF-16LE with its byte order mark.
std::string utf16le(std::string_view ascii) {
  std::string bytes = "\xff\xfe";
  for (char c : ascii) bytes += std::string{c, '\0'};
  return bytes;
}

std::string many_lines(int count) { return std::string(count, '\n'); }

std::string long_multiline_text() {
  std::string text;
  for (int i = 0; i < 3000; ++i) text += "word " + std::to_string(i) + (i % 7 == 0 ? "\n" : " ");
  return text;
}

struct OutlineCase {
  const char* what;
  std::string bytes;
  bool whole;  // whether the outline is expected to stand for the document
};

void PrintTo(const OutlineCase& c, std::ostream* out) { *out << c.what; }

class OutlineAgainstTree : public testing::TestWithParam<OutlineCase> {};

TEST_P(OutlineAgainstTree, GivesWhatTheTreeHoldsOrDeclines) {
  const OutlineCase& c = GetParam();
  testing_support::TempDir dir;
  dir.write("doc1.xml", c.bytes);
  const std::string path = dir.file("doc1.xml");
  Outlined outlined = outline_of(path);
  ASSERT_EQ(outlined.whole, c.whole);
  if (!c.whole) return;
  const std::vector<SeenEntry> walked = tree_walk_of(path);
  EXPECT_EQ(outlined.entries, walked) << "outline:\n" << shown(outlined.entries) << "tree:\n" << shown(walked);
}

// "日本語～、①" in Shift_JIS as Windows writes it.
const std::string shift_jis_text = "\x93\xfa\x96\x7b\x8c\xea\x81\x60\x81\x41\x87\x40";

INSTANTIATE_TEST_SUITE_P(
    Dom, OutlineAgainstTree,
    testing::Values(
        // Documents the outline stands for.
        OutlineCase{"indented list",
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<manual>\n  <entry>\n    <title>open</title>\n"
                    "    <file>io.c</file>\n  </entry>\n  <entry>\n    <title>close</title>\n  </entry>\n</manual>\n",
                    true},
        OutlineCase{"character references alone and in text",
                    "<r><e><a>&#32;</a><b>&#x20;</b><c>&#10;</c><d>&#13;</d><f>x&#32;y&#x20;z&#10;&#13;w</f>"
                    "&#32;<g> &#32; </g></e></r>",
                    true},
        OutlineCase{"predefined entities", "<r><e><t>&lt;a&gt; &amp; &quot;b&quot; &apos;c&apos;</t>&amp;</e></r>",
                    true},
        OutlineCase{"mixed content", "<r><e><title>a <b>x</b> <i>y</i></title>\n<d>p<q> </q>r<s>\n</s></d></e></r>",
                    true},
        OutlineCase{"text in an entry around its children",
                    "<r>\n<e>before <t>title</t> between\n<f>file</f> after</e>\n<e>\n  only text\n</e></r>", true},
        OutlineCase{"empty entries and children", "<r><e/><e></e><e><t/><u></u>\n</e>\n<e> </e></r>", true},
        OutlineCase{"nested elements",
                    "<r><e><t><a><b><c>deep</c> text</b></a>\n<d>more</d></t><u><v/></u></e></r>", true},
        OutlineCase{"Shift_JIS",
                    "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<r>\n<e><t>" + shift_jis_text + "</t>" +
                        shift_jis_text + "</e>\n</r>\n",
                    true},
        OutlineCase{"UTF-8 with a byte order mark", "\xef\xbb\xbf<r><e><t>\xe5\xae\x8c\xe4\xba\x86</t></e></r>", true},
        OutlineCase{"UTF-16", utf16le("<r>\n<e><t>a&#x3042;</t>b</e></r>"), true},
        OutlineCase{"long lines",
                    "<r><e><t>" + std::string(200000, 'x') + "</t>" + std::string(70000, 'y') + "<u>" +
                        long_multiline_text() + "</u>" + long_multiline_text() + "</e></r>",
                    true},
        OutlineCase{"attributes on the root and the entries",
                    "<r version=\"2\" a=\"&amp;&#10;\">\n<e id=\"1\" k='v'><t lang=\"ja\">x</t></e></r>", true},
        OutlineCase{"lines past 65535",
                    "<r>\n<e>\n<t>near</t>\n</e>" + many_lines(65530) + "<e>\n<t>a</t>\n<u>b</u>\n<v>\nc\n</v>x\n</e>" +
                        many_lines(70000) + "<e><t>far\n" + long_multiline_text() + "</t>text\n</e></r>",
                    true},
        OutlineCase{"comments and instructions outside the root",
                    "<?pi before?><!--c-->\n<r><e><t>x</t></e></r><!--d-->", true},
        OutlineCase{"root without entries", "<r>\n</r>", true},
        // Documents it declines.
        OutlineCase{"document type", "<!DOCTYPE r>\n<r><e><t>x</t></e></r>", false},
        OutlineCase{"internal entity", "<!DOCTYPE r [<!ENTITY x \"y\">]>\n<r><e><t>&x;</t></e></r>", false},
        OutlineCase{"undeclared entity", "<r><e><t>&x;</t></e></r>", false},
        OutlineCase{"CDATA section", "<r><e><t><![CDATA[x]]></t></e></r>", false},
        OutlineCase{"comment in an entry", "<r><e><t>x</t><!--c--></e></r>", false},
        OutlineCase{"comment deep in an entry", "<r><e><t>x<!--c-->y</t></e></r>", false},
        OutlineCase{"comment under the root", "<r><e><t>x</t></e><!--c--></r>", false},
        OutlineCase{"processing instruction in an entry", "<r><e><?pi d?><t>x</t></e></r>", false},
        OutlineCase{"xml:space", "<r><e xml:space=\"preserve\"> <t>x</t></e></r>", false},
        OutlineCase{"default namespace", "<r xmlns=\"urn:x\"><e><t>x</t></e></r>", false},
        OutlineCase{"prefixed names", "<r xmlns:p=\"urn:p\"><p:e><t>x</t></p:e></r>", false},
        OutlineCase{"undeclared prefix", "<r><p:e><t>x</t></p:e></r>", false},
        OutlineCase{"text directly under the root", "<r>stray<e><t>x</t></e></r>", false},
        OutlineCase{"malformed", "<r><e><t>x</e></r>", false},
        OutlineCase{"malformed at the end", "<r><e><t>x</t></e><e><t>y</t></e>", false},
        OutlineCase{"empty file", "", false},
        OutlineCase{"text past the parser's limit", "<r><e><t>" + std::string(11'000'000, 'x') + "</t></e></r>", false},
        OutlineCase{"undecodable bytes", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r><e><t>\xff\xfe</t></e></r>",
                    false}));

TEST(Outline, HandsOverEntriesInOrderBeforeFindingAFaultLater) {
  testing_support::TempDir dir;
  dir.write("doc1.xml", "<r>\n<e><t>1</t></e>\n<e><t>2</t></e>\n<e><t>3</t></e>\n<e><t>4</e></r>");
  Outlined outlined = outline_of(dir.file("doc1.xml"));
  EXPECT_FALSE(outlined.whole);
  ASSERT_EQ(outlined.entries.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(outlined.entries[i].children.at(0).text, std::to_string(i + 1));
}

TEST(Outline, DeclinesWhatCannotBeReadAsAFile) {
  testing_support::TempDir dir;
  bool called = false;
  auto use = [&](const dom::OutlineElement&) { called = true; };
  EXPECT_FALSE(dom::read_outline(dir.file("missing.xml"), use));
  EXPECT_FALSE(dom::read_outline(dir.dir(), use));
  EXPECT_FALSE(called);
}

TEST(Outline, WhatTheCallerThrowsEndsTheReadingAndReachesIt) {
  testing_support::TempDir dir;
  dir.write("doc1.xml", "<r><e><t>1</t></e><e><t>2</t></e></r>");
  int calls = 0;
  EXPECT_THROW(dom::read_outline(dir.file("doc1.xml"),
                                 [&](const dom::OutlineElement&) {
                                   ++calls;
                                   throw std::runtime_error("stop");
                                 }),
               std::runtime_error);
  EXPECT_EQ(calls, 1);
}

}  // namespace
