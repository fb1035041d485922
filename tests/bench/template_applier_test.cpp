// The template applier over small stylesheet and source pairs.

#include <stdexcept>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/bench/bench_fixture.h"

namespace {

using bench_testing::BenchTest;
using Lines = std::vector<std::string>;

// Wraps the templates in a stylesheet root that binds two prefixes: xsl for the instructions, and
// x for the cases that put other elements into a template. The prefix y is bound nowhere. It
// occurs only inside select values, so the stylesheet still parses and the fault shows when the
// pattern is evaluated.
std::string sheet(const std::string& templates) {
  return "<xsl:stylesheet xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" xmlns:x=\"urn:x\">" + templates +
         "</xsl:stylesheet>";
}

class ApplierTest : public BenchTest {
 protected:
  // Loads both texts as applyTest_Click loads its files and gives the markup
  // of each child of the source root's result node.
  Lines apply(const std::string& stylesheet, const std::string& source) {
    // The names are fixed, so a further call in the same test works on a new pair under the same
    // two paths, as the loop over rejected patterns does.
    dir.write("t.xsl", stylesheet);
    dir.write("t.xml", source);
    EXPECT_TRUE(bench.xsl_skel().load(dir.file("t.xsl")));
    source_skeleton.load(dir.file("t.xml"));
    bench.work_doc = source_skeleton.getDoc();
    // EXPECT rather than ASSERT, here and above: the ASSERT macros return without a value and do
    // not compile in a function that returns Lines. A failed load is therefore reported, but does
    // not end the function.
    EXPECT_NE(bench.work_doc->documentElement(), nullptr);

    // Passed in null; apply_toplevel sets it to the node that holds what the root became.
    dom::NodePtr result;
    bench.apply_toplevel(bench.work_doc->documentElement(), result);
    Lines output;
    // Only the children are serialised, not the node that holds them. A root without a template
    // gives one string, its own copy, while a root template that makes a heading and lets two
    // paragraphs through gives three.
    for (std::size_t i = 0; i < result->childNodes().length(); ++i) {
      output.push_back(result->childNodes().item(i)->xml());
    }
    return output;
  }

  // Takes the base class's messages, which exist by now because a base is constructed before the
  // members of a derived class. As a fixture member it outlives the call to apply, after which
  // tests go on reading bench.work_doc.
  skeleton::xml_skelton source_skeleton{messages};
};

// One row of the table: templates goes through sheet() before it is loaded, source is loaded as it
// stands, and output holds one string for each child of the result node, in order.
struct ApplyCase {
  const char* name;
  std::string templates;
  std::string source;
  Lines output;
};

// Found by GoogleTest through argument-dependent lookup, so it has to stay in the namespace of
// ApplyCase. A failure then shows the case's name instead of a dump of the object.
void PrintTo(const ApplyCase& c, std::ostream* os) { *os << c.name; }

class ApplyTableTest : public ApplierTest, public ::testing::WithParamInterface<ApplyCase> {};

TEST_P(ApplyTableTest, InstantiatesTheTemplates) {
  const ApplyCase& c = GetParam();
  EXPECT_EQ(apply(sheet(c.templates), c.source), c.output);
  // Holds for the rejected patterns too: a marker that cannot be evaluated stays in the output and
  // raises no message. The trace is where it is reported, which a separate test checks.
  EXPECT_TRUE(messages.texts.empty());
}

// The rows fix an order of work. In value_of_sees_the_processed_content the title child has
// already become a t element when the markers are filled, so selecting t gives T and selecting
// title finds nothing. In marker_left_is_treated_by_the_enclosing_template the marker for name
// finds nothing inside item and stays; once item's result stands inside the result for doc, the
// same marker is evaluated against doc and gives N. Empty elements are expected with a separate
// end tag, as xml() writes them.
const ApplyCase apply_cases[] = {
    {"worked_example",
     "<xsl:template match=\"item\"><h2><xsl:value-of select=\"title\"/></h2>"
     "<div><xsl:apply-templates/></div></xsl:template>",
     "<doc><item id=\"7\"><title>Apple</title><note>red</note></item></doc>",
     {"<doc><h2>Apple</h2><div><title>Apple</title><note>red</note></div></doc>"}},
    {"match_on_base_name", "<xsl:template match=\"entry\"><b><xsl:apply-templates/></b></xsl:template>",
     "<doc><p:entry xmlns:p=\"urn:p\">a</p:entry><Entry>b</Entry><entry>c</entry></doc>",
     {"<doc><b>a</b><Entry>b</Entry><b>c</b></doc>"}},
    {"match_is_case_sensitive", "<xsl:template match=\"Entry\"><b>B</b></xsl:template>",
     "<doc><entry>c</entry></doc>", {"<doc><entry>c</entry></doc>"}},
    {"first_of_two_equal_matches",
     "<xsl:template match=\"item\"><one>1</one></xsl:template><xsl:template match=\"item\"><two>2</two></xsl:template>",
     "<doc><item><x>ignored</x></item></doc>", {"<doc><one>1</one></doc>"}},
    {"templates_without_match_passed_over",
     "<xsl:output method=\"xml\"/><xsl:variable match=\"item\"><no>v</no></xsl:variable>"
     "<xsl:template name=\"a\"><no>a</no></xsl:template><xsl:template name=\"b\"/>"
     "<xsl:template match=\"item\"><yes>y</yes></xsl:template>",
     "<doc><item>x</item></doc>", {"<doc><yes>y</yes></doc>"}},
    {"nested_templates_not_searched", "<group><xsl:template match=\"item\"><no>n</no></xsl:template></group>",
     "<doc><item>x</item></doc>", {"<doc><item>x</item></doc>"}},
    {"empty_template_removes_its_element", "<xsl:template match=\"item\"/>",
     "<doc><a>1</a><item>x</item><b>2</b></doc>", {"<doc><a>1</a><b>2</b></doc>"}},
    {"empty_select_left_and_later_markers_replaced",
     "<xsl:template match=\"item\"><p><xsl:value-of select=\"\"/></p><q><xsl:value-of select=\"title\"/></q>"
     "</xsl:template>",
     "<doc><item><title>Apple</title></item></doc>",
     {"<doc><p><xsl:value-of select=\"\"></xsl:value-of></p><q>Apple</q></doc>"}},
    {"select_finding_nothing_stops_there",
     "<xsl:template match=\"item\"><a><xsl:value-of select=\"title\"/></a><b><xsl:value-of select=\"missing\"/></b>"
     "<c><xsl:value-of select=\"note\"/></c></xsl:template>",
     "<doc><item><title>Apple</title><note>red</note></item></doc>",
     {"<doc><a>Apple</a><b><xsl:value-of select=\"missing\"></xsl:value-of></b>"
      "<c><xsl:value-of select=\"note\"></xsl:value-of></c></doc>"}},
    {"value_of_without_select_stops_there",
     "<xsl:template match=\"item\"><xsl:apply-templates/><a><xsl:value-of/></a>"
     "<c><xsl:value-of select=\"note\"/></c></xsl:template>",
     "<doc><item><note>red</note></item></doc>",
     {"<doc><note>red</note><a><xsl:value-of></xsl:value-of></a><c><xsl:value-of select=\"note\"></xsl:value-of></c>"
      "</doc>"}},
    // A pattern the selection rejects stops the instance as one that selects
    // nothing: earlier replacements stay, the marker and the later ones too.
    {"rejected_pattern_stops_there",
     "<xsl:template match=\"item\"><b><xsl:value-of select=\"note\"/></b><a><xsl:value-of select=\"note[\"/></a>"
     "<c><xsl:value-of select=\"note\"/></c></xsl:template>",
     "<doc><item><note>red</note></item></doc>",
     {"<doc><b>red</b><a><xsl:value-of select=\"note[\"></xsl:value-of></a>"
      "<c><xsl:value-of select=\"note\"></xsl:value-of></c></doc>"}},
    {"unbound_prefix_stops_there",
     "<xsl:template match=\"item\"><a><xsl:value-of select=\"y:title\"/></a><c><xsl:value-of select=\"title\"/></c>"
     "</xsl:template>",
     "<doc><item><title>Apple</title></item></doc>",
     {"<doc><a><xsl:value-of select=\"y:title\"></xsl:value-of></a><c><xsl:value-of select=\"title\"></xsl:value-of>"
      "</c></doc>"}},
    // The element copy carries qualified names only; a prefix the source
    // declares selects the copies written with it.
    {"prefix_declared_on_the_source_root",
     "<xsl:template match=\"item\"><a><xsl:value-of select=\"x:title\"/></a><b><xsl:value-of select=\"title\"/></b>"
     "</xsl:template>",
     "<doc xmlns:x=\"urn:x\"><item><title>plain</title><x:title>Apple</x:title></item></doc>",
     {"<doc xmlns:x=\"urn:x\"><a>Apple</a><b>plain</b></doc>"}},
    {"prefix_declared_on_the_element_itself",
     "<xsl:template match=\"item\"><a><xsl:value-of select=\"x:title\"/></a></xsl:template>",
     "<doc><item xmlns:x=\"urn:x\"><x:title>Apple</x:title></item></doc>", {"<doc><a>Apple</a></doc>"}},
    {"prefix_written_otherwise_is_another_name",
     "<xsl:template match=\"item\"><a><xsl:value-of select=\"x:title\"/></a><b>after</b></xsl:template>",
     "<doc xmlns:x=\"urn:x\" xmlns:z=\"urn:x\"><item><z:title>Apple</z:title></item></doc>",
     {"<doc xmlns:x=\"urn:x\" xmlns:z=\"urn:x\"><a><xsl:value-of select=\"x:title\"></xsl:value-of></a><b>after</b>"
      "</doc>"}},
    {"marker_left_is_treated_by_the_enclosing_template",
     "<xsl:template match=\"item\"><i><xsl:value-of select=\"name\"/></i></xsl:template>"
     "<xsl:template match=\"doc\"><out><xsl:apply-templates/></out></xsl:template>",
     "<doc><name>N</name><item>x</item></doc>", {"<out><name>N</name><i>N</i></out>"}},
    {"value_of_sees_the_processed_content",
     "<xsl:template match=\"title\"><t>T</t></xsl:template>"
     "<xsl:template match=\"item\"><xsl:value-of select=\"t\"/>|<xsl:value-of select=\"title\"/></xsl:template>",
     "<doc><item><title>Apple</title></item></doc>", {"<doc>T|<xsl:value-of select=\"title\"></xsl:value-of></doc>"}},
    {"other_prefix_copied_as_content",
     "<xsl:template match=\"item\"><x:value-of select=\"title\">v</x:value-of><x:apply-templates/></xsl:template>",
     "<doc><item><title>Apple</title></item></doc>",
     {"<doc><x:value-of select=\"title\">v</x:value-of><x:apply-templates></x:apply-templates></doc>"}},
    {"two_apply_templates_markers",
     "<xsl:template match=\"item\"><xsl:apply-templates/>|<xsl:apply-templates/></xsl:template>",
     "<doc><item><b>x</b>y</item></doc>", {"<doc><b>x</b>y|<b>x</b>y</doc>"}},
    {"apply_templates_of_an_element_without_children",
     "<xsl:template match=\"item\"><w><xsl:apply-templates/></w></xsl:template>", "<doc><item k=\"v\"/></doc>",
     {"<doc><w></w></doc>"}},
    {"root_with_a_template_gives_each_top_level_child",
     "<xsl:template match=\"doc\"><h1>T</h1><xsl:apply-templates/></xsl:template>", "<doc><p>a</p><p>b</p></doc>",
     {"<h1>T</h1>", "<p>a</p>", "<p>b</p>"}},
    {"root_without_a_template_gives_its_copy", "<xsl:template match=\"none\"/>",
     "<doc>t1<a k=\"v\">x</a>t2<!--c--><e/></doc>", {"<doc>t1<a k=\"v\">x</a>t2<!--c--><e></e></doc>"}},
    // Content that brings a marker in again must not be visited by the same
    // pass, or the pass would never end.
    {"apply_templates_brought_in_again",
     "<xsl:template match=\"item\"><w><xsl:apply-templates/></w></xsl:template>",
     "<doc><item xmlns:xsl=\"urn:other\"><xsl:apply-templates/></item></doc>",
     {"<doc><w><xsl:apply-templates></xsl:apply-templates></w></doc>"}},
    {"value_of_brought_in_again",
     "<xsl:template match=\"item\"><w><xsl:value-of select=\"title\"/></w></xsl:template>",
     "<doc><item xmlns:xsl=\"urn:other\"><title><xsl:value-of select=\"title\"/></title></item></doc>",
     {"<doc><w><xsl:value-of select=\"title\"></xsl:value-of></w></doc>"}},
};

// The case names become part of the test names, so each must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Stylesheets, ApplyTableTest, ::testing::ValuesIn(apply_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ApplierTest, ReadsButNeverChangesTheSourceOrTheStylesheet) {
  const std::string templates =
      "<xsl:template match=\"item\"><h2><xsl:value-of select=\"title\"/></h2>"
      "<div><xsl:apply-templates/></div></xsl:template>";
  const std::string source = "<doc><item id=\"7\"><title>Apple</title><note>red</note></item></doc>";
  apply(sheet(templates), source);
  // Both texts are taken after the templates were applied, from the very documents that were used,
  // so a node moved out of them instead of copied would be missing here.
  const std::string source_after = bench.work_doc->documentElement()->xml();
  const std::string sheet_after = bench.xsl_skel().getTop()->xml();

  EXPECT_EQ(source_after, source);
  // The stylesheet is compared with a fresh parse, not with its text, because xml() writes an
  // empty element with a separate end tag. The source has no empty element and can be compared
  // with its text directly.
  dom::DocumentPtr fresh = parse(sheet(templates));
  EXPECT_EQ(sheet_after, fresh->documentElement()->xml());

  // A second application on the documents still loaded, made directly because apply() gives only
  // the markup of the children and not the result node itself.
  dom::NodePtr result;
  bench.apply_toplevel(bench.work_doc->documentElement(), result);
  // The result node belongs to the source document, not to the stylesheet's. Its own name never
  // shows in the table, since apply() leaves the node out.
  EXPECT_EQ(result->ownerDocument(), bench.work_doc);
  EXPECT_EQ(result->nodeName(), "collection");
}

TEST_F(ApplierTest, APatternThatCannotBeEvaluatedIsTracedWithItsTemplate) {
  // The two ways a pattern can fail: a prefix that is bound nowhere, and a syntax error.
  for (const std::string pattern : {"y:title", "note["}) {
    // Both rounds share one fixture, so without this the second round would count the first one's
    // line as well.
    trace.lines.clear();
    apply(sheet("<xsl:template match=\"item\"><a><xsl:value-of select=\"" + pattern +
                "\"/></a><b><xsl:value-of select=\"note\"/></b></xsl:template>"),
          "<doc><item><title>Apple</title><note>red</note></item></doc>");
    // The instance stops at the first: one line.
    ASSERT_EQ(trace.lines.size(), 1u) << pattern;
    // The line has to name both the template and the marker. The ASSERT on the count above makes
    // the index valid.
    EXPECT_NE(trace.lines[0].find("match=\"item\""), std::string::npos) << trace.lines[0];
    EXPECT_NE(trace.lines[0].find("select=\"" + pattern + "\""), std::string::npos) << trace.lines[0];
  }
}

// SetUp only points the bench at two paths. Each test writes the files it wants, so a file it does
// not write is a missing file to the handler.
class ApplyTestFiles : public BenchTest {
 protected:
  // The template test reads its files from the test's directory.
  void SetUp() override {
    bench.template_stylesheet = dir.file("doc_t2.xsl");
    bench.template_source = dir.file("doc_t2.xml");
  }
};

TEST_F(ApplyTestFiles, TracesEachChildOfTheResult) {
  dir.write("doc_t2.xsl", sheet("<xsl:template match=\"doc\"><h1>T</h1><xsl:apply-templates/></xsl:template>"));
  dir.write("doc_t2.xml", "<doc><p>a</p></doc>");
  bench.applyTest_Click();
  // Each trace line is the child's index, counted from 0, a space and its markup. The root's
  // template makes two top-level nodes, hence two lines.
  EXPECT_EQ(trace.lines, (Lines{"0 <h1>T</h1>", "1 <p>a</p>"}));
  EXPECT_TRUE(messages.texts.empty());
  // ASSERT, because the next line dereferences the document. That line then shows work_doc still
  // holding the untouched source after the run.
  ASSERT_NE(bench.work_doc, nullptr);
  EXPECT_EQ(bench.work_doc->documentElement()->xml(), "<doc><p>a</p></doc>");
}

TEST_F(ApplyTestFiles, WithoutItsStylesheetStopsBeforeTheSource) {
  // The source is present, so the stylesheet is the only thing that can stop the run.
  dir.write("doc_t2.xml", "<doc><p>a</p></doc>");
  const std::string stylesheet = bench.template_stylesheet;
  try {
    bench.applyTest_Click();
    // Reached only if nothing was thrown. FAIL records the failure and returns from the test, so
    // the checks below are not run.
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    const std::string text = error.what();
    EXPECT_NE(text.find("10"), std::string::npos) << text;
    EXPECT_NE(text.find(stylesheet), std::string::npos) << text;
  }
  // The failure is reported twice, once as a message and once as the exception, and both name the
  // stylesheet's path.
  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_NE(messages.texts[0].find(stylesheet), std::string::npos);
  EXPECT_TRUE(trace.lines.empty());
  // Still null, so the handler gave up before it took over the source document.
  EXPECT_EQ(bench.work_doc, nullptr);
}

}  // namespace
