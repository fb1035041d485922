// A run that reads the entry list straight into records must write the same
// files and report the same warnings and refusals as a run over the list's
// tree, for lists the records can stand for and for those left to the tree.

#include <filesystem>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "dom/document.h"
#include "generator/run/module1.h"
#include "generator/run/run_error.h"
#include "platform/code_page.h"
#include "platform/debug_trace.h"
#include "platform/input_file.h"
#include "platform/message_service.h"
#include "tests/support/manual_input.h"
#include "tests/support/temp_dir.h"

namespace {

// Checks that the two ways of reading an entry list, straight into records or through a tree, give
// results that cannot be told apart. run boils a whole run down to an Outcome of plain values, so
// that two runs over one input directory can be compared field by field, and tree_after_run does
// the same for the tree a module hands out afterwards. Both parameterised tests take a ListCase
// through the tree first and then with keep_entry_list off. The last test covers a list that
// changes between the run and the request for its tree.
struct Outcome {
  std::map<std::string, std::string> files;
  std::vector<platform::Diagnostic> warnings;
  std::optional<platform::Diagnostic> refusal;
  bool list_kept = false;
  std::string paths;  // the debug trace's line naming the ways the run took
};

// A run into a fresh directory; the places in the outcome name no
// directory of its own.
Outcome run(const testing_support::InputDir& in, bool keep_entry_list) {
  testing_support::TempDir out;
  platform::RecordedMessages messages;
  platform::RecordedTrace trace;
  generator::Module1 module(messages, trace, generator::Wording::command_line);
  generator::RunOptions options;
  options.keep_entry_list = keep_entry_list;
  Outcome outcome;
  try {
    // Warnings come only from a run that returns; after a refusal the vector stays empty and the
    // refusal alone speaks for the run.
    outcome.warnings = module.run(in.dir(), out.dir(), options).warnings;
  } catch (const generator::RunError& refused) {
    outcome.refusal = refused.diagnostic();
  }
  // Read after the try block so that it is known for refused runs too.
  outcome.list_kept = module.list_doc != nullptr;
  // A finished run traces the index skeleton first and the ways it took last, so with fewer than
  // two lines there is no such line and paths stays empty.
  if (trace.lines.size() > 1) outcome.paths = trace.lines.back();
  for (const auto& file : std::filesystem::directory_iterator(out.path())) {
    const std::string name = file.path().filename().string();
    if (name != ".folianth-run") outcome.files[name] = platform::read_input_file(file.path().string());
  }
  // A warning's text can hold the output directory, which differs between the two runs; a fixed
  // mark in its place lets the texts compare equal.
  for (auto& warning : outcome.warnings) warning.text = testing_support::replaced(warning.text, out.dir(), "{out}");
  return outcome;
}

struct ListCase {
  const char* name;
  std::string list;  // written as it stands
  bool read_as_records = true;  // else through the tree, or refused
};

class EntryListRecordsTest : public testing::TestWithParam<ListCase> {};

TEST_P(EntryListRecordsTest, RunGivesWhatTheTreeGives) {
  testing_support::InputDir in;
  in.write("doc1.xml", GetParam().list);
  // Both runs read the same input directory, so the input paths in their diagnostics agree without
  // any replacing.
  const Outcome from_tree = run(in, true);
  const Outcome from_records = run(in, false);
  EXPECT_TRUE(from_tree.list_kept || from_tree.refusal);
  // Refused lists have read_as_records false as well, so this also demands that list_doc is set
  // after a refusal, even for the malformed list.
  EXPECT_EQ(!from_records.list_kept, GetParam().read_as_records);
  EXPECT_EQ(from_records.refusal, from_tree.refusal);
  EXPECT_EQ(from_records.warnings, from_tree.warnings);
  EXPECT_EQ(from_records.files, from_tree.files);
  // Two empty file maps would compare equal, so a run that was not refused must have written
  // something. The no_entries case passes too, since an empty list still gives an index page.
  EXPECT_FALSE(from_tree.files.empty() && !from_tree.refusal);
  if (!from_tree.refusal) {
    EXPECT_TRUE(from_tree.paths.starts_with("entry list: tree, ")) << from_tree.paths;
    // Only the part up to the first comma is fixed here; how the pages were made may vary.
    EXPECT_TRUE(from_records.paths.starts_with(GetParam().read_as_records ? "entry list: records, " : "entry list: tree, "))
        << from_records.paths;
  }
}

// The entry list's tree after a run, as the test bench gets it: made on
// demand after a run without it, as the run over the tree left it.
std::string tree_after_run(const testing_support::InputDir& in, bool keep_entry_list, bool& held_after_run) {
  testing_support::TempDir out;
  platform::RecordedMessages messages;
  platform::RecordedTrace trace;
  generator::Module1 module(messages, trace);
  generator::RunOptions options;
  options.keep_entry_list = keep_entry_list;
  try {
    module.run(in.dir(), out.dir(), options);
  } catch (const generator::RunError&) {
  }
  // Must be read before entry_list_tree is called, since that call makes the tree on demand.
  held_after_run = module.list_doc != nullptr;
  const dom::DocumentPtr& tree = module.entry_list_tree();
  // The tree is compared as serialised text, so attributes the run set on the entries count as
  // well. A null tree and one without a root element both give "(none)".
  return tree && tree->documentElement() ? tree->documentElement()->xml() : std::string("(none)");
}

TEST_P(EntryListRecordsTest, TheTreeAskedForAfterTheRunIsTheOneARunOverTheTreeLeaves) {
  testing_support::InputDir in;
  in.write("doc1.xml", GetParam().list);
  bool held_by_tree_run = false, held_by_records_run = false;
  const std::string from_tree = tree_after_run(in, true, held_by_tree_run);
  const std::string from_records = tree_after_run(in, false, held_by_records_run);
  EXPECT_EQ(from_records, from_tree);
  // For a list read as records this expects false; for the others the second run must hold a tree
  // exactly when the first one did.
  EXPECT_EQ(held_by_records_run, !GetParam().read_as_records && held_by_tree_run) << "no tree is held after the run";
}

TEST(EntryListTree, AListChangedSinceTheRunIsRefusedNotReadAnew) {
  testing_support::InputDir in;
  testing_support::TempDir out;
  in.write("doc1.xml", "<list><e><title>t</title></e></list>");
  platform::RecordedMessages messages;
  platform::RecordedTrace trace;
  generator::Module1 module(messages, trace);
  generator::RunOptions options;
  options.keep_entry_list = false;
  module.run(in.dir(), out.dir(), options);
  // Only one letter differs and the length stays the same, so comparing file sizes would not
  // notice the change.
  in.write("doc1.xml", "<list><e><title>u</title></e></list>");
  EXPECT_THROW(module.entry_list_tree(), generator::RunError);
  // The refused request must not leave a tree of the changed list behind.
  EXPECT_EQ(module.list_doc, nullptr);
  // With the old text back in place the same module gives the tree, so an earlier refusal does not
  // stick.
  in.write("doc1.xml", "<list><e><title>t</title></e></list>");
  ASSERT_NE(module.entry_list_tree(), nullptr);
  std::string filename;
  // The tree made on demand bears the file names of the run: its only entry is a001.html.
  EXPECT_TRUE(module.lookup_filename("t", filename));
  EXPECT_EQ(filename, "a001.html");
}

const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// The cases up to no_entries are read as records and keep the default flag; the rest pass false.
// The first is built to draw warnings: "nothing" matches no title and "sort" is the title of two
// entries. The names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Generator, EntryListRecordsTest,
    testing::Values(
        ListCase{"plain_with_every_warning",
                 declaration +
                     "<list>\n  <entry>\n    <title>sort</title>\n    <arguments>a &amp; b &#x3c;c&#62;</arguments>\n"
                     "    <description>並べ替え\xc2\x85</description>\n    <file>sort.c</file>\n"
                     "    <seealso>merge</seealso>\n    <seealso>nothing</seealso>\n  </entry>\n"
                     "  <entry><title>merge</title><seealso>sort</seealso><seealso>merge</seealso></entry>\n"
                     "  <entry><title>sort</title><file>again.c</file></entry>\n</list>\n"},
        ListCase{"text_first_mixed_content_and_repeated_children",
                 "<list><entry>lead <b>in</b><title>t</title></entry>"
                 "<entry><title>a <i>b</i> <i>c</i></title><title>second</title><arguments>1</arguments>"
                 "<arguments>2</arguments><other>x</other><seealso/></entry>"
                 "<entry attr=\"v\"><title/><description>  </description></entry></list>"},
        ListCase{"shift_jis", "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<list><entry><title>" +
                                  platform::to_system_code_page("見出し～①") + "</title><seealso>" +
                                  platform::to_system_code_page("見出し～①") + "</seealso></entry></list>"},
        ListCase{"no_entries", "<list/>"},
        // Left to the tree.
        ListCase{"internal_entity", "<!DOCTYPE list [<!ENTITY e \"sort\">]><list><entry><title>&e;</title></entry></list>", false},
        ListCase{"cdata_and_comment", "<list><entry><title><![CDATA[<x>]]></title><!-- c --></entry></list>", false},
        ListCase{"preserved_space", "<list xml:space=\"preserve\"> <entry> <title>t</title> </entry> </list>", false},
        // Refused.
        ListCase{"entry_without_title", "<list><entry><title>t</title></entry>\n<entry/></list>", false},
        ListCase{"comment_among_entries", "<list><entry><title>t</title></entry>\n<!-- c --></list>", false},
        ListCase{"malformed", "<list><entry><title>t</title></entry>\n<entry></list>", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
