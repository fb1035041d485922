// A diagnostic as the command line writes it and as a message box shows it:
// the place cut to what is known, the cause after the message.

#include <string>

#include <gtest/gtest.h>

#include "platform/diagnostic.h"

namespace {

using platform::Diagnostic;
using platform::Severity;

struct DiagnosticCase {
  std::string name;
  Diagnostic diagnostic;
  std::string command_line;
  std::string box;
};

void PrintTo(const DiagnosticCase& c, std::ostream* os) { *os << c.name; }

class DiagnosticTest : public ::testing::TestWithParam<DiagnosticCase> {};

TEST_P(DiagnosticTest, CommandLineAndBox) {
  const DiagnosticCase& c = GetParam();
  EXPECT_EQ(platform::command_line_text(c.diagnostic), c.command_line);
  EXPECT_EQ(platform::box_text(c.diagnostic), c.box);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DiagnosticTest,
    ::testing::Values(
        DiagnosticCase{"line_and_column", {Severity::error, "in/doc1.xml", 2, 19, "can't open in/doc1.xml", "tag mismatch"},
                       "in/doc1.xml:2:19: error: can't open in/doc1.xml: tag mismatch",
                       "can't open in/doc1.xml\rin/doc1.xml:2:19: tag mismatch"},
        DiagnosticCase{"line_only", {Severity::warning, "in/doc1.xml", 3, 0, "no entry", ""},
                       "in/doc1.xml:3: warning: no entry", "no entry\rin/doc1.xml:3"},
        DiagnosticCase{"column_without_line_is_left_out", {Severity::error, "in/a.xml", 0, 7, "bad", "why"},
                       "in/a.xml: error: bad: why", "bad\rin/a.xml: why"},
        DiagnosticCase{"no_place", {Severity::error, "", 0, 0, "bad", "why"}, "error: bad: why", "bad\rwhy"},
        DiagnosticCase{"message_alone", {Severity::error, "", 0, 0, "bad", ""}, "error: bad", "bad"},
        // A parser's reason ends with a line break; the box keeps the
        // message's own lines, the command line keeps to one.
        DiagnosticCase{"line_breaks", {Severity::error, "in/i.xml", 2, 4, "load failed \rreason\r", "Premature end\n"},
                       "in/i.xml:2:4: error: load failed reason: Premature end",
                       "load failed \rreason\r\rin/i.xml:2:4: Premature end"}),
    [](const ::testing::TestParamInfo<DiagnosticCase>& info) { return info.param.name; });

}  // namespace
