// The progress line of folianth-gen: drawn in place on a terminal, absent
// anywhere else (the other tests read standard error as a file and find
// nothing but the messages).

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/cli/progress_line.h"
#include "tests/cli/declared_skeletons.h"
#include "tests/support/manual_input.h"
#include "tests/support/temp_dir.h"

namespace {

using folianth_gen::ProgressLine;

std::size_t count_of(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

TEST(ProgressLine, DrawsTheFirstAndLastCountInPlaceAndEndsTheLine) {
  std::ostringstream out;
  ProgressLine line(out, true);
  for (std::size_t written = 1; written <= 5000; ++written) line.update(written, 5000);
  line.end();
  const std::string text = out.str();
  EXPECT_EQ(text.rfind("\rwriting pages 1/5000", 0), 0u) << text;
  EXPECT_TRUE(text.ends_with("\rwriting pages 5000/5000\n")) << text;
  EXPECT_LT(count_of(text, "\r"), 100u);  // redrawn now and then, not once a page
  line.end();
  EXPECT_EQ(out.str(), text);
}

TEST(ProgressLine, ShowsNothingWhenNotShownOrNeverDrawn) {
  std::ostringstream hidden_out, idle_out;
  ProgressLine hidden(hidden_out, false);
  hidden.update(1, 2);
  hidden.update(2, 2);
  hidden.end();
  ProgressLine idle(idle_out, true);
  idle.end();
  EXPECT_EQ(hidden_out.str(), "");
  EXPECT_EQ(idle_out.str(), "");
}

// What folianth-gen shows on a terminal, standard output and error both,
// over three entries; `option` comes before the directories when given.
// TERM is `term`, or unset when it is null.
std::string run_on_a_terminal(const char* option, const char* term = "xterm") {
  testing_support::InputDir in(cli_testing::declared_content_skeleton, cli_testing::declared_index_skeleton);
  testing_support::TempDir out;
  in.write("doc1.xml", "<list><e><title>a</title></e><e><title>b</title></e><e><title>c</title></e></list>");
  const std::string in_dir = in.path().string(), out_dir = out.path().string();

  int terminal = -1;
  const pid_t child = ::forkpty(&terminal, nullptr, nullptr, nullptr);
  EXPECT_GE(child, 0);
  if (child < 0) return {};
  if (child == 0) {
    ::setenv("LC_ALL", "C.UTF-8", 1);
    ::unsetenv("LANGUAGE");
    if (term) ::setenv("TERM", term, 1);
    else ::unsetenv("TERM");
    if (option)
      ::execl(FOLIANTH_GEN_PROGRAM, FOLIANTH_GEN_PROGRAM, option, in_dir.c_str(), out_dir.c_str(), static_cast<char*>(nullptr));
    else
      ::execl(FOLIANTH_GEN_PROGRAM, FOLIANTH_GEN_PROGRAM, in_dir.c_str(), out_dir.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  std::string shown;
  char buffer[4096];
  pollfd ready{terminal, POLLIN, 0};
  while (::poll(&ready, 1, 10000) > 0) {
    const ssize_t got = ::read(terminal, buffer, sizeof buffer);
    if (got <= 0) break;  // EIO once the program has ended
    shown.append(buffer, static_cast<std::size_t>(got));
  }
  int status = 0;
  EXPECT_EQ(::waitpid(child, &status, 0), child);
  ::close(terminal);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << shown;
  EXPECT_TRUE(out.exists("a003.html"));
  return shown;
}

TEST(FolianthGenOnATerminal, ShowsTheProgressLineThenTheSummary) {
  const std::string shown = run_on_a_terminal(nullptr);
  // The terminal turns each "\n" into "\r\n".
  EXPECT_NE(shown.find("\rwriting pages 3/3\r\nwrote the manual of 3 entries to "), std::string::npos) << shown;
}

TEST(FolianthGenOnATerminal, DrawsNoProgressOnADumbOrUnknownTerminal) {
  for (const char* term : {"dumb", "", static_cast<const char*>(nullptr)}) {
    const std::string shown = run_on_a_terminal(nullptr, term);
    EXPECT_EQ(shown.find("writing pages"), std::string::npos) << (term ? term : "(unset)") << ": " << shown;
    EXPECT_TRUE(shown.starts_with("wrote the manual of 3 entries to ")) << shown;
  }
}

TEST(FolianthGenOnATerminal, ShowsNothingWhenQuiet) {
  EXPECT_EQ(run_on_a_terminal("-q"), "");
  EXPECT_EQ(run_on_a_terminal("--quiet"), "");
}

}  // namespace
