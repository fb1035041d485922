// The outline reader against the tree: for every document it accepts, the
// same entries, children, texts and lines as Document::load gives; anything
// it does not represent exactly is declined.

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dom/document.h"
#include "dom/outline/outline.h"
#include "tests/support/temp_dir.h"

namespace {

// Checks dom::read_outline against the full parser: outline_of copies what the reader hands its
// callback, tree_walk_of copies the same facts from a loaded Document, and the defaulted
// comparisons check names, texts, lines and order in one go. The documents come from two tables,
// joined by all_cases, and each says beforehand whether the outline must accept it, so a reader
// that declined everything would not pass. The tests after the tables look at the callback itself:
// what it has been given when a fault comes late, that unreadable paths do not reach it, and that
// its exceptions come back out.
struct SeenChild {
  std::string name;
  std::string text;
  int line = 0;
  bool operator==(const SeenChild&) const = default;
};

// An entry has no text field: text standing directly in it is a child in its place among the
// elements, named as the tree names a text node. Attributes are not kept, so they are not
// compared.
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

// The entries count as the document's only when `whole` is true. A document that is declined late
// leaves the ones read before the fault in the list.
struct Outlined {
  bool whole = false;
  std::vector<SeenEntry> entries;
};

// Copies names and texts into strings of its own, so the result stays valid however briefly the
// reader keeps the element it passes to the callback.
SeenEntry seen(const dom::OutlineElement& element) {
  SeenEntry entry{std::string(element.name), element.line, {}};
  for (const auto& child : element.children) {
    entry.children.push_back({std::string(child.name), std::string(child.text), child.line});
  }
  return entry;
}

// Returns the reader's answer without checking it, so that a test can also look at the entries of
// a document that was declined.
Outlined outline_of(const std::string& path) {
  Outlined result;
  result.whole = dom::read_outline(path, [&](const dom::OutlineElement& element) { result.entries.push_back(seen(element)); });
  return result;
}

// What a caller reads of the tree: each child of the root and each of its
// children.
std::vector<SeenEntry> tree_walk_of(const std::string& path) {
  auto doc = dom::Document::create();
  // EXPECT and not ASSERT, because ASSERT returns without a value and this function has one to
  // return. A failure here is recorded and the walk goes on with what there is.
  EXPECT_TRUE(doc->load(path)) << doc->parseError().reason;
  std::vector<SeenEntry> entries;
  auto root = doc->documentElement();
  if (!root) return entries;
  for (const auto& node : root->childNodes()) {
    SeenEntry entry{node->nodeName(), node->sourceLine(), {}};
    // White space between entries leaves no node here, as the case of a root holding just a line
    // break shows: it must give an empty list. A node of another kind under the root would mean
    // that the outline accepted a document it has no way to represent.
    EXPECT_EQ(node->nodeType(), dom::NODE_ELEMENT) << node->nodeName();
    for (const auto& child : node->childNodes()) {
      EXPECT_TRUE(child->nodeType() == dom::NODE_ELEMENT || child->nodeType() == dom::NODE_TEXT) << child->nodeName();
      // text() joins the character data of the whole subtree, so deeper elements are compared
      // through the text of the child that holds them and not one by one.
      entry.children.push_back({child->nodeName(), child->text(), child->sourceLine()});
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

// ASCII text as UTF-16LE with its byte order mark.
std::string utf16le(std::string_view ascii) {
  std::string bytes = "\xff\xfe";
  // The braces make a string of two characters, the letter and then a zero byte, which is the
  // little-endian order: r becomes 72 00. This holds for ASCII alone, so the UTF-16 case writes
  // its one Japanese letter as a character reference.
  for (char c : ascii) bytes += std::string{c, '\0'};
  return bytes;
}

// Pushes whatever follows down by `count` lines, to test line numbers.
std::string many_lines(int count) { return std::string(count, '\n'); }

// Words numbered 0 to 2999, with a line break after each multiple of 7 and a space after the
// others: 28890 characters with 429 line breaks. A parser that passes text on in pieces has to
// join them again and still keep the line at which the text began.
std::string long_multiline_text() {
  std::string text;
  for (int i = 0; i < 3000; ++i) text += "word " + std::to_string(i) + (i % 7 == 0 ? "\n" : " ");
  return text;
}

// `bytes` is a std::string because the UTF-16 cases contain zero bytes, at which a C string would
// end.
struct OutlineCase {
  const char* what;
  std::string bytes;
  bool whole;  // whether the outline is expected to stand for the document
};

// GoogleTest finds this by the namespace of OutlineCase, so it must stay in the same one. It
// prints the short name in place of the object.
void PrintTo(const OutlineCase& c, std::ostream* out) { *out << c.what; }

class OutlineAgainstTree : public testing::TestWithParam<OutlineCase> {};

TEST_P(OutlineAgainstTree, GivesWhatTheTreeHoldsOrDeclines) {
  const OutlineCase& c = GetParam();
  testing_support::TempDir dir;
  dir.write("doc1.xml", c.bytes);
  const std::string path = dir.file("doc1.xml");
  Outlined outlined = outline_of(path);
  // Comes before any look at the tree and fails both ways: for a document wrongly accepted and for
  // one needlessly declined.
  ASSERT_EQ(outlined.whole, c.whole);
  // A declined document has nothing to compare: its entries may be partial, and tree_walk_of
  // expects a load that succeeds, which the malformed cases cannot give.
  if (!c.whole) return;
  const std::vector<SeenEntry> walked = tree_walk_of(path);
  EXPECT_EQ(outlined.entries, walked) << "outline:\n" << shown(outlined.entries) << "tree:\n" << shown(walked);
}

// "日本語～、①" in Shift_JIS as Windows writes it.
const std::string shift_jis_text = "\x93\xfa\x96\x7b\x8c\xea\x81\x60\x81\x41\x87\x40";

std::vector<OutlineCase> short_cases() {
  return {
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
                    false}};
}

// `count` entries, each `entry` with "#" replaced by its number.
std::string entries(int count, std::string_view entry) {
  std::string bytes;
  // Numbers start at 1, so the last entry bears the number `count`.
  for (int i = 1; i <= count; ++i) {
    std::string one(entry);
    // Replaces each "#", starting the search over every time; it ends because digits bring in no
    // new one. For the same reason `entry` cannot contain a numeric character reference, whose "#"
    // would be replaced too.
    for (std::size_t at; (at = one.find('#')) != std::string::npos;) one.replace(at, 1, std::to_string(i));
    bytes += one;
  }
  return bytes;
}

const std::string plain_entries = entries(40, "\n  <e>\n    <t>title #</t>\n    <f>f#.c</f>\n  </e>");

// Lists of many entries, with what may stand between them.
std::vector<OutlineCase> list_cases() {
  // The numbers make neighbours differ, so an entry that is lost, doubled or out of place shows in
  // the comparison. Several cases put an e tag at a line start where no entry begins, inside
  // another entry or in a comment after the root, so that looking for line starts alone would give
  // wrong entries. Faults in the middle have good entries on both sides.
  return {
      OutlineCase{"list", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r>" + plain_entries + "\n</r>\n", true},
      OutlineCase{"list without a declaration", "<r>" + plain_entries + "\n</r>", true},
      OutlineCase{"entries indented differently",
                  "<r>" + entries(30, "\n<e><t>#</t></e>\n\t<e x=\"#\"><t>#</t></e>\n      <e/>\n  <e\n><t>#</t></e>") +
                      "</r>",
                  true},
      OutlineCase{"an entry's child named as the entries, at a line start",
                  "<r>" + entries(30, "\n<e>\n<e>inner #</e>\n<t>#</t>\n</e>") + "\n</r>", true},
      OutlineCase{"entries spanning many lines",
                  "<r>" + entries(10, "\n <e>" + many_lines(300) + "<t>#</t>\n</e>") + "\n<e>" + long_multiline_text() +
                      "<t>x</t></e>" + entries(10, "\n <e>" + many_lines(300) + "<t>#</t>\n</e>") + "\n</r>",
                  true},
      OutlineCase{"CRLF line ends",
                  "<?xml version=\"1.0\"?>\r\n<r>" +
                      entries(40, "\r\n  <e>\r\n    <t>a\r\nb #</t>\r\n    text\r\n  # </e>") + "\r\n</r>\r\n",
                  true},
      OutlineCase{"lone CR line ends",
                  "<r>" + entries(40, "\r\n  <e a=\"\r#\"\r>\r    <t>a\rb #</t>\r    text\r  # </e>\r") + "\n</r>\r",
                  true},
      OutlineCase{"Shift_JIS list",
                  "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<r>" +
                      entries(40, "\n <e><t>" + shift_jis_text + "#</t>" + shift_jis_text + "\n</e>") + "\n</r>\n",
                  true},
      OutlineCase{"Windows-31J list in small letters",
                  "<?xml version='1.0' encoding='windows-31j'?><r>" +
                      entries(40, "\n <e><t>" + shift_jis_text + "#</t></e>") + "\n</r>",
                  true},
      OutlineCase{"ISO-8859-1 list", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>" +
                                         entries(40, "\n <e><t>\xe9#</t></e>") + "\n</r>",
                  true},
      OutlineCase{"UTF-8 list with a byte order mark",
                  "\xef\xbb\xbf<r>" + entries(40, "\n <e><t>\xe5\xae\x8c#</t></e>") + "\n</r>", true},
      OutlineCase{"UTF-16 list", utf16le("<r>" + entries(40, "\n <e><t>#</t></e>") + "\n</r>"), true},
      OutlineCase{"long texts directly in entries",
                  "<r>" + entries(12, "\n<e>" + long_multiline_text() + "<t>#</t>\n" + long_multiline_text() + "</e>") +
                      "\n</r>",
                  true},
      OutlineCase{"root with attributes",
                  "<r a=\"1\" b='x>\ny' c=\"&amp;\">" + plain_entries + "\n</r>", true},
      OutlineCase{"two entries", "<r>\n <e><t>1</t></e>\n <e><t>2</t></e>\n</r>", true},
      OutlineCase{"comments after the root",
                  "<r>" + plain_entries + "\n</r>\n<!--\n  <e>\n-->\n<!-- \n<e> -->\n<?pi\n<e>?>\n", true},
      OutlineCase{"entries named as the root", "<r>" + entries(30, "\n<r><t>#</t></r>") + "\n</r>", true},
      OutlineCase{"a malformed entry in the middle",
                  "<r>" + entries(20, "\n<e><t>#</t></e>") + "\n<e><t>x</e>" + entries(20, "\n<e><t>#</t></e>") + "\n</r>",
                  false},
      OutlineCase{"a comment in an entry in the middle",
                  "<r>" + entries(20, "\n<e><t>#</t></e>") + "\n<e><!--\n<e>--></e>" + entries(20, "\n<e><t>#</t></e>") +
                      "\n</r>",
                  false},
      OutlineCase{"text between entries", "<r>" + entries(40, "\n<e><t>#</t></e> text #") + "\n</r>", false},
      OutlineCase{"white space between entries", "<r>" + entries(40, "\n<e><t>#</t></e> \t \n\n") + "\n</r>", true},
      OutlineCase{"root left open", "<r>" + plain_entries, false},
      OutlineCase{"a second root", "<r>" + plain_entries + "\n</r>\n<r>" + plain_entries + "\n</r>", false},
      OutlineCase{"a document type", "<!DOCTYPE r>\n<r>" + plain_entries + "\n</r>", false},
      OutlineCase{"namespaces", "<r xmlns:p=\"urn:p\">" + entries(40, "\n<e><p:t>#</p:t></e>") + "\n</r>", false},
      OutlineCase{"an undeclared entity in a later entry",
                  "<r>" + plain_entries + "\n<e><t>&x;</t></e>" + plain_entries + "\n</r>", false},
      OutlineCase{"undecodable bytes in a later entry",
                  "<r>" + plain_entries + "\n<e><t>\xff\xfe</t></e>" + plain_entries + "\n</r>", false},
  };
}

std::vector<OutlineCase> all_cases() {
  std::vector<OutlineCase> cases = short_cases();
  // The temporary vector lives until the loop ends, so its elements can be moved from, which saves
  // copying the long documents.
  for (OutlineCase& c : list_cases()) cases.push_back(std::move(c));
  return cases;
}

// The tests are numbered by their place in the joined list, so a case added to short_cases shifts
// the numbers of those after it. The name of the failing case comes from PrintTo.
INSTANTIATE_TEST_SUITE_P(Dom, OutlineAgainstTree, testing::ValuesIn(all_cases()));

TEST(Outline, HandsOverEntriesInOrderBeforeFindingAFaultLater) {
  testing_support::TempDir dir;
  // The fourth entry closes e while t is still open, so the fault shows after three complete
  // entries.
  dir.write("doc1.xml", "<r>\n<e><t>1</t></e>\n<e><t>2</t></e>\n<e><t>3</t></e>\n<e><t>4</e></r>");
  Outlined outlined = outline_of(dir.file("doc1.xml"));
  EXPECT_FALSE(outlined.whole);
  // Entries are handed over as they are read and are not taken back, so a caller must be ready to
  // drop what it has received when the answer is false. The broken entry itself does not arrive.
  ASSERT_EQ(outlined.entries.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(outlined.entries[i].children.at(0).text, std::to_string(i + 1));
}

TEST(Outline, DeclinesWhatCannotBeReadAsAFile) {
  testing_support::TempDir dir;
  // One flag serves both paths, so a call for either of them fails the last check.
  bool called = false;
  auto use = [&](const dom::OutlineElement&) { called = true; };
  EXPECT_FALSE(dom::read_outline(dir.file("missing.xml"), use));
  EXPECT_FALSE(dom::read_outline(dir.dir(), use));
  EXPECT_FALSE(called);
}

TEST(Outline, WhatTheCallerThrowsAtAnyEntryEndsTheReadingAndReachesIt) {
  testing_support::TempDir dir;
  dir.write("doc1.xml", "<r>" + plain_entries + "\n</r>");
  // The first, a middle and the last entry of plain_entries.
  for (int throwing_at : {1, 20, 40}) {
    int calls = 0;
    EXPECT_THROW(dom::read_outline(dir.file("doc1.xml"),
                                   [&](const dom::OutlineElement&) {
                                     // Counts before comparing, so throwing_at is the number of
                                     // the entry, from 1.
                                     if (++calls == throwing_at) throw std::runtime_error("stop");
                                   }),
                 std::runtime_error);
    // No call may follow the one that threw: after a throw at entry 20 the count stays at 20,
    // though 20 more entries stand in the file.
    EXPECT_EQ(calls, throwing_at);
  }
}

}  // namespace
