// A run over unchanged inputs into the directory the last run filled: it
// writes nothing and parses nothing, unless something the manual is made
// from, or a file of it, has changed since.

#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "generator/module1.h"
#include "generator/run_record.h"
#include "tests/generator/manual_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace generator_testing;

const std::string two_entries = entry_list(
    "<e><title>open</title><seealso>close</seealso><seealso>nothing</seealso></e>"
    "<e><title>close</title><description>Closes.</description></e>");

struct Change {
  std::string name;
  std::function<void(testing_support::TempDir& in, testing_support::TempDir& out)> make;
  bool skipped;  // the second run made nothing
};

void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }

class UnchangedManualTest : public ManualTest, public ::testing::WithParamInterface<Change> {};

TEST_P(UnchangedManualTest, IsLeftAsItStandsOnlyWhenNothingChanged) {
  const Change& c = GetParam();
  module.skip_unchanged_manual = true;
  const generator::ManualReport first = run(two_entries);
  ASSERT_TRUE(first.written);
  ASSERT_TRUE(out.exists(std::string(generator::run_record_name)));
  const std::string page = out.read("a002.html");

  c.make(in, out);
  const generator::ManualReport second = module.run(in.path().string(), out.path().string());

  EXPECT_TRUE(second.written);
  // Only a run that was made parsed the entry list.
  EXPECT_EQ(module.list_doc == nullptr, c.skipped);
  if (c.skipped) {
    EXPECT_EQ(second.entries, first.entries);
    EXPECT_EQ(second.warnings, first.warnings);
  }
  EXPECT_TRUE(out.exists("a001.html"));
  EXPECT_EQ(out.read("a002.html"), page);
}

INSTANTIATE_TEST_SUITE_P(
    Table, UnchangedManualTest,
    ::testing::Values(
        Change{"nothing", [](auto&, auto&) {}, true},
        Change{"a_page_edited_by_hand", [](auto&, auto& out) { out.write("a002.html", "<html>mine</html>\r\n"); },
               false},
        Change{"a_page_removed", [](auto&, auto& out) { fs::remove(out.path() / "a001.html"); }, false},
        Change{"the_index_removed", [](auto&, auto& out) { fs::remove(out.path() / "index.html"); }, false},
        Change{"the_entry_list_changed",
               [](auto& in, auto&) { in.write("doc1.xml", two_entries + "<!-- another -->"); }, false},
        Change{"a_skeleton_changed",
               [](auto& in, auto&) { in.write("cont-skel2.xml", content_skeleton + "<!-- x -->"); }, false},
        Change{"the_record_garbled",
               [](auto&, auto& out) { out.write(std::string(generator::run_record_name), "folianth-run 2\n"); },
               false}),
    [](const ::testing::TestParamInfo<Change>& info) { return info.param.name; });

TEST_F(UnchangedManualTest, IsMadeAgainWhenTheCallerKeepsTheEntryList) {
  run(two_entries);
  const generator::ManualReport second = module.run(in.path().string(), out.path().string());
  EXPECT_TRUE(second.written);
  ASSERT_NE(module.list_doc, nullptr);
  EXPECT_NE(module.list_doc->documentElement(), nullptr);
}

TEST_F(UnchangedManualTest, TellsAgainOfPagesAnEarlierRunLeft) {
  module.skip_unchanged_manual = true;
  run(two_entries);
  out.write("a007.html", "<html>old</html>\r\n");
  const generator::ManualReport second = module.run(in.path().string(), out.path().string());
  ASSERT_EQ(module.list_doc, nullptr);
  EXPECT_EQ(second.stale_pages, std::vector<std::string>{"a007.html"});
  ASSERT_FALSE(second.warnings.empty());
}

}  // namespace
