// The debug-trace dumps: Command1's, baz's and the stylesheet tree's.

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/bench/bench_fixture.h"

namespace {

using bench_testing::BenchTest;
using Lines = std::vector<std::string>;

struct DumpCase {
  const char* name;
  std::string sample;
  Lines trace;
};

void PrintTo(const DumpCase& c, std::ostream* os) { *os << c.name; }

// BenchTest is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class Command1Test : public BenchTest, public ::testing::WithParamInterface<DumpCase> {};

TEST_P(Command1Test, DumpsTheSampleAndSavesItAgain) {
  dir.write("doc1sj.xml", GetParam().sample);
  bench.Command1_Click();
  EXPECT_EQ(trace.lines, GetParam().trace);

  // The saved file is read back and compared by its root's XML, so its declaration and what stands
  // around the root play no part.
  dom::DocumentPtr saved = dom::Document::create();
  ASSERT_TRUE(saved->load(dir.file("myxml2-o.xml")));
  EXPECT_EQ(saved->documentElement()->xml(), bench.test_doc->documentElement()->xml());
}

// The second line is "2" for the root with two attributes and "0" for those with none. After "ok"
// come the nodes inside the first entry, here `title` and the text "tail"; a first child that is
// empty or a text gives "bad" and ends the dump.
const DumpCase command1_cases[] = {
    {"root_with_attributes",
     "<list a=\"1\" b=\"x &amp; y\">\r\n<e><title>t</title>tail</e>\r\n<e><title>v</title></e>\r\n</list>\r\n",
     {"2", "2",
      "a", "type: 2,attribute,1", "text = 1",
      "b", "type: 2,attribute,x & y", "text = x & y",
      "ok", "2",
      "title", "1,element",
      "#text", "3,text"}},
    {"root_without_attributes_first_child_empty", "<list><e/><e><title>t</title></e></list>", {"2", "0", "bad"}},
    {"first_child_a_text", "<list>hi<e><title>t</title></e></list>", {"2", "0", "bad"}},
};

INSTANTIATE_TEST_SUITE_P(Samples, Command1Test, ::testing::ValuesIn(command1_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BenchTest, BazWritesTheNodeTypeTableInItsOrder) {
  // The order is that of the names, not of the numbers.
  const Lines table = {
      "NODE_ATTRIBUTE = 2",         "NODE_CDATA_SECTION = 4", "NODE_COMMENT = 8",
      "NODE_DOCUMENT = 9",          "NODE_DOCUMENT_FRAGMENT = 11", "NODE_DOCUMENT_TYPE = 10",
      "NODE_ELEMENT = 1",           "NODE_ENTITY = 6",        "NODE_ENTITY_REFERENCE = 5",
      "NODE_INVALID = 0",           "NODE_NOTATION = 12",     "NODE_PROCESSING_INSTRUCTION = 7",
      "NODE_TEXT = 3",
  };
  bench.Command2_Click();
  EXPECT_EQ(trace.lines, table);
  // A second click adds to the trace instead of replacing it: 13 lines become 26, and both halves
  // must equal the table.
  bench.Command2_Click();
  EXPECT_EQ(trace.lines.size(), 2 * table.size());
  EXPECT_TRUE(std::equal(table.begin(), table.end(), trace.lines.begin() + table.size()));
}

TEST_F(BenchTest, TraceXslTreeListsChildrenAndTheAttributesOfTemplates) {
  dom::DocumentPtr sheet = parse(
      "<xsl:stylesheet xmlns:xsl=\"urn:xsl\"><xsl:output method=\"xml\"/>"
      "<xsl:template match=\"item\" mode=\"m\"><b/></xsl:template><template name=\"n\"/></xsl:stylesheet>");
  // Only direct children are listed, so `<b/>` is absent. The attribute of xsl:output is left out,
  // while a `template` without prefix or namespace still has its attributes listed.
  bench.trace_xsl_tree(sheet->documentElement());
  EXPECT_EQ(trace.lines, (Lines{"xsl:output,xsl,output,urn:xsl",
                                "xsl:template,xsl,template,urn:xsl", "match = item", "mode = m",
                                "template,,template,", "name = n"}));
}

}  // namespace
