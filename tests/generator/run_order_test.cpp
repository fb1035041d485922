// Which fault of an input a run reports first, and what a run needs at all:
// the entry list, then the index skeleton and its BLOCKQUOTE, then the
// entries as they are numbered, then the content skeleton, which a list
// without entries never comes to.

#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "generator/run/run_error.h"
#include "platform/diagnostic.h"
#include "tests/generator/manual_fixture.h"

namespace {

using namespace generator_testing;

const std::string one_entry = entry_list("<e><title>a</title></e>");
const std::string comment_among_entries = "<list>\n<e><title>a</title></e>\n<!-- b -->\n</list>";
const std::string malformed = "<html><body>";
// An entry whose description is one byte longer than the parser takes.
const std::string text_too_long = "<list>\n<e><title>a</title></e>\n<e>\n<title>b</title><description>" +
                                  std::string(10'000'001, 'x') + "</description></e>\n</list>";

struct OrderCase {
  const char* name;
  std::optional<std::string> doc1;
  std::optional<std::string> index_skel;  // none: the file is missing
  std::optional<std::string> content_skel;
  // The error, as a command line shows it ("{in}" the input directory); ""
  // for a run that writes the manual.
  const char* error;
};

class RunOrderTest : public ManualTest, public testing::WithParamInterface<OrderCase> {
 protected:
  generator::Module1 command_line{messages, trace, generator::Wording::command_line};
};

TEST_P(RunOrderTest, ReportsTheFirstFaultTheRunComesTo) {
  const OrderCase& c = GetParam();
  for (const auto& [file, bytes] : {std::pair{"doc1.xml", c.doc1}, std::pair{"index-skel.xml", c.index_skel},
                                    std::pair{"cont-skel2.xml", c.content_skel}}) {
    std::filesystem::remove(in.file(file));
    if (bytes) in.write(file, *bytes);
  }
  for (const bool keep_tree : {true, false}) {
    SCOPED_TRACE(keep_tree ? "from the tree" : "from records");
    generator::RunOptions options;
    options.keep_entry_list = keep_tree;
    std::string error;
    try {
      const generator::ManualReport report = command_line.run(in.dir(), out.dir(), options);
      EXPECT_TRUE(report.written);
    } catch (const generator::RunError& failure) {
      error = platform::command_line_text(failure.diagnostic());
    }
    EXPECT_EQ(error, testing_support::with_dirs(c.error, in.dir()));
    if (*c.error) {
      EXPECT_TRUE(nothing_written());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Generator, RunOrderTest,
    testing::Values(
        OrderCase{"no_entries_and_no_content_skeleton", "<list/>", index_skeleton, std::nullopt, ""},
        OrderCase{"no_entries_and_a_malformed_content_skeleton", "<list>\n</list>", index_skeleton, malformed, ""},
        OrderCase{"an_entry_needs_the_content_skeleton", one_entry, index_skeleton, std::nullopt,
                  "{in}cont-skel2.xml: error: failed to load cont-skel2.xml: No such file or directory"},
        OrderCase{"entry_list_before_index_skeleton", "<list><e>", malformed, malformed,
                  "{in}doc1.xml:1:10: error: can't open {in}doc1.xml: Premature end of data in tag e line 1"},
        OrderCase{"index_skeleton_before_the_entries", comment_among_entries, malformed, malformed,
                  "{in}index-skel.xml:1:13: error: failed to load index-skel.xml: Premature end of data in tag body line 1"},
        OrderCase{"missing_index_skeleton_before_the_entries", comment_among_entries, std::nullopt, std::nullopt,
                  "{in}index-skel.xml: error: failed to load index-skel.xml: No such file or directory"},
        OrderCase{"blockquote_before_the_entries", comment_among_entries, "<html/>", malformed,
                  "{in}index-skel.xml:1: error: index-skel.xml needs exactly 1 BLOCKQUOTE element, but 0 were found"},
        OrderCase{"entries_before_the_content_skeleton", comment_among_entries, index_skeleton, malformed,
                        "{in}doc1.xml:3: error: entry 2 is a comment, not an element"},
        // Where the author sees the fault.
        OrderCase{"text_between_entries_at_its_own_line",
                  "<list>\n<e><title>a</title></e>\n  stray\n\n<e><title>b</title></e>\n</list>", index_skeleton,
                        content_skeleton, "{in}doc1.xml:3: error: entry 2 is a text, not an element"},
        OrderCase{"text_over_two_lines_after_the_last_entry", "<list>\n<e><title>a</title></e>\n\n  two\nlines\n</list>",
                        index_skeleton, content_skeleton, "{in}doc1.xml:4: error: entry 2 is a text, not an element"},
        OrderCase{"text_too_long_at_its_entry", text_too_long, index_skeleton, content_skeleton,
                  "{in}doc1.xml:3: error: can't open {in}doc1.xml: the text of this entry is too long: one text may hold 10,000,000 bytes at most"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
