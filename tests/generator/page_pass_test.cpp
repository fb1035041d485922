// The page pass shares its pages out among threads; what comes out must be
// what a loop over the entries in order gives: every page, the warnings and
// the first failure in entry order, the progress on the calling thread.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <stop_token>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "generator/entries/page_names.h"
#include "generator/run/run_error.h"
#include "platform/text_file.h"
#include "tests/generator/manual_fixture.h"
#include "tests/support/file_identity.h"

namespace {

using namespace generator_testing;
using testing_support::FileIdentity;
using testing_support::identity_of;

// No entry is titled "missing" plus a number, so each entry gives one warning that carries its own
// number and shows which page it came from.
std::string entries_with_missing_references(int count) {
  std::string entries;
  for (int i = 1; i <= count; ++i)
    entries += "<e><title>t" + std::to_string(i) + "</title><seealso>missing" + std::to_string(i) + "</seealso></e>";
  return entry_list(entries);
}

TEST_F(ManualTest, ManyPagesGiveTheirWarningsAndProgressInEntryOrder) {
  std::vector<std::pair<std::size_t, std::size_t>> calls;
  // The vector is filled without a lock, which is sound only while progress is reported on the
  // thread that called run.
  options.on_pages_written = [&](std::size_t written, std::size_t total) { calls.emplace_back(written, total); };
  generator::ManualReport report = run(entries_with_missing_references(300));
  const std::vector<std::string> warnings = entry_list_warnings(report);
  ASSERT_EQ(warnings.size(), 300u);
  for (std::size_t i = 0; i < 300; ++i) {
    EXPECT_EQ(warnings[i], "1: 関連項目 \"missing" + std::to_string(i + 1) + "\" に一致する項目がありません (" +
                               generator::entry_file_name(i + 1) + ")");
    EXPECT_TRUE(out.exists(generator::entry_file_name(i + 1)));
  }
  ASSERT_FALSE(calls.empty());
  // Only the last report is fixed, at 300 of 300; how many come before it is left open.
  EXPECT_EQ(calls.back(), std::make_pair(std::size_t{300}, std::size_t{300}));
}

TEST_F(ManualTest, AFailingPageStopsThePassAtTheFirstInEntryOrder) {
  // A directory under a page's name makes writing that page fail. With two blocked, a thread may
  // reach a012.html before a005.html, yet the error must name a005.html, the earlier entry.
  std::filesystem::create_directory(out.path() / "a012.html");
  std::filesystem::create_directory(out.path() / "a005.html");
  try {
    run(entries_with_missing_references(40));
    ADD_FAILURE() << "no error";
  } catch (const generator::RunError& error) {
    EXPECT_EQ(error.diagnostic().path, out.file("a005.html"));
  }
  // A loop in entry order would have written the four pages before the failing one, so they must
  // exist. Nothing is asked of the later pages.
  for (int i = 1; i < 5; ++i) EXPECT_TRUE(std::filesystem::is_regular_file(out.path() / generator::entry_file_name(i)));
}

// The index page is written among the pages, begun before the first: its
// failure is the one a run reports, and a failing page leaves it written.
TEST_F(ManualTest, TheIndexPageFailsAndIsWrittenAsIfBeforeEveryPage) {
  // Both the index and the second page are blocked, so the run has two failures to choose from and
  // must report the index.
  std::filesystem::create_directory(out.path() / "index.html");
  std::filesystem::create_directory(out.path() / "a002.html");
  try {
    run(entries_with_missing_references(40));
    ADD_FAILURE() << "no error";
  } catch (const generator::RunError& error) {
    EXPECT_EQ(error.diagnostic().path, out.file("index.html"));
  }
  // With the index unblocked, the same input now fails at a002.html, and the index and a001.html
  // must still be written.
  std::filesystem::remove(out.path() / "index.html");
  try {
    run(entries_with_missing_references(40));
    ADD_FAILURE() << "no error";
  } catch (const generator::RunError& error) {
    EXPECT_EQ(error.diagnostic().path, out.file("a002.html"));
  }
  EXPECT_TRUE(std::filesystem::is_regular_file(out.path() / "index.html"));
  EXPECT_TRUE(std::filesystem::is_regular_file(out.path() / "a001.html"));
}

TEST_F(ManualTest, ARunOverTheSameInputRewritesOnlyThePagesThatChange) {
  // The second entry refers to the first and the third to the second, so a change to the second
  // could spread to other pages if more than its title mattered to them.
  const std::string first = entry_list("<e><title>a</title><arguments>x</arguments></e>"
                                       "<e><title>b</title><description>old</description><seealso>a</seealso></e>"
                                       "<e><title>c</title><seealso>b</seealso></e>");
  run(first);
  const std::vector<std::string> names{"index.html", "a001.html", "a002.html", "a003.html"};
  std::vector<FileIdentity> before;
  for (const auto& name : names) before.push_back(identity_of(out.file(name)));

  // The same input again must leave all four files with the identity they had, not merely with
  // equal content.
  run(first);
  for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(identity_of(out.file(names[i])), before[i]) << names[i];

  std::string changed = first;
  // The first "old" is the second entry's description. Its replacement has the same length, so the
  // size of a002.html does not give the change away.
  changed.replace(changed.find("old"), 3, "new");
  run(changed);
  // Checked both ways: a002.html must have a new identity, and the index, a001.html and a003.html
  // must keep theirs.
  for (std::size_t i = 0; i < names.size(); ++i)
    EXPECT_EQ(identity_of(out.file(names[i])) == before[i], names[i] != "a002.html") << names[i];
  EXPECT_NE(out.read("a002.html").find("<pre>new</pre>"), std::string::npos);
}

}  // namespace
