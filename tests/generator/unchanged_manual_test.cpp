// A run over unchanged inputs into the directory the last run filled: it
// writes nothing and parses nothing, unless something the manual is made
// from, or a file of it, has changed since.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "generator/run/module1.h"
#include "generator/run/run_record.h"
#include "tests/generator/manual_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace generator_testing;

// The first entry becomes a001.html and the second a002.html. The see-also "nothing" names no
// entry, so that a full run has a warning to record, which the tests below rely on.
const std::string two_entries = entry_list(
    "<e><title>open</title><seealso>close</seealso><seealso>nothing</seealso></e>"
    "<e><title>close</title><description>Closes.</description></e>");

struct Change {
  std::string name;
  // Runs between the two runs and may alter either directory.
  std::function<void(testing_support::TempDir& in, testing_support::TempDir& out)> make;
  bool skipped;  // the second run made nothing
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// bytes of the struct.
void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }

class UnchangedManualTest : public ManualTest, public ::testing::WithParamInterface<Change> {};

TEST_P(UnchangedManualTest, IsLeftAsItStandsOnlyWhenNothingChanged) {
  const Change& c = GetParam();
  // Set before the first run as well, since that run has to leave the record that the second one
  // checks.
  options.skip_unchanged_manual = true;
  const generator::ManualReport first = run(two_entries);
  ASSERT_TRUE(first.written);
  ASSERT_TRUE(out.exists(std::string(generator::run_record_name)));
  // Taken before the change, so that the end of the test can tell whether a damaged page was
  // restored.
  const std::string page = out.read("a002.html");

  c.make(in, out);
  // Not the fixture's run(), which would write doc1.xml again and so undo a change made to the
  // entry list.
  const generator::ManualReport second = module.run(in.path().string(), out.path().string(), options);

  // A skipped run counts as written too, so this flag can't tell the two apart; the parsed list
  // does.
  EXPECT_TRUE(second.written);
  // Only a run that was made parsed the entry list.
  EXPECT_EQ(module.list_doc == nullptr, c.skipped);
  // A skipping run parses no input, so its entries and warnings have to come from the record of
  // the first.
  if (c.skipped) {
    EXPECT_EQ(second.entries, first.entries);
    EXPECT_EQ(second.warnings, first.warnings);
  }
  // Holds for every case: a skip leaves the pages alone, and a full run makes the removed or
  // edited ones again. The comments added to the list and the skeleton stand after the root
  // element and don't alter the page.
  EXPECT_TRUE(out.exists("a001.html"));
  EXPECT_EQ(out.read("a002.html"), page);
}

INSTANTIATE_TEST_SUITE_P(
    Table, UnchangedManualTest,
    ::testing::Values(
        Change{"nothing", [](auto&, auto&) {}, true},
        Change{"a_page_edited_by_hand", [](auto&, auto& out) { out.write("a002.html", "<html>mine</html>\r\n"); },
               false},
        Change{"a_page_edited_with_its_size_and_time_kept",
               [](auto&, auto& out) {
                 // Swaps one letter of the page, "close" to "Close", and then sets the write time
                 // back. Size and write time are as before, so a check of these two alone would
                 // wrongly skip.
                 const fs::path page = out.path() / "a002.html";
                 const auto time = fs::last_write_time(page);
                 std::string bytes = out.read("a002.html");
                 bytes[bytes.find("close")] = 'C';
                 out.write("a002.html", bytes);
                 fs::last_write_time(page, time);
               },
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

// The skip option keeps its default here, so even with nothing changed the second run is full and
// leaves its tree in list_doc for the caller.
TEST_F(UnchangedManualTest, IsMadeAgainWhenTheCallerKeepsTheEntryList) {
  run(two_entries);
  const generator::ManualReport second = module.run(in.path().string(), out.path().string(), options);
  EXPECT_TRUE(second.written);
  ASSERT_NE(module.list_doc, nullptr);
  EXPECT_NE(module.list_doc->documentElement(), nullptr);
}

TEST_F(UnchangedManualTest, TellsAgainOfPagesAnEarlierRunLeft) {
  options.skip_unchanged_manual = true;
  run(two_entries);
  // Two entries make only a001.html and a002.html, so this page belongs to no entry. It doesn't
  // prevent the skip, but the recorded run never saw it, so the skipping run has to look through
  // the output directory itself.
  out.write("a007.html", "<html>old</html>\r\n");
  const generator::ManualReport second = module.run(in.path().string(), out.path().string(), options);
  ASSERT_EQ(module.list_doc, nullptr);
  EXPECT_EQ(second.stale_pages, std::vector<std::string>{"a007.html"});
  ASSERT_FALSE(second.warnings.empty());
}

// The record as a published output directory shows it: nothing of the
// author's machine in it, and yet a skip gives the recorded warnings placed
// in the files as this run names them.
TEST_F(UnchangedManualTest, RecordNamesNoDirectoryAndASkipGivesTheWarningsWithThePresentPaths) {
  options.skip_unchanged_manual = true;
  const generator::ManualReport first = run(two_entries);
  // Without a warning the comparison at the end would loop over nothing.
  ASSERT_FALSE(first.warnings.empty());
  const std::string record = out.read(std::string(generator::run_record_name));
  for (const std::string& path : {in.path().string(), out.path().string(), fs::temp_directory_path().string()})
    EXPECT_EQ(record.find(path), std::string::npos) << path << " in\n" << record;
  // USER may be unset, and a name of one or two letters could occur in the record by chance.
  if (const char* user = std::getenv("USER"); user && std::string(user).size() > 2) {
    EXPECT_EQ(record.find(user), std::string::npos) << user;
  }
  // The libraries that read the inputs and convert the pages.
  EXPECT_NE(record.find(" libxml2 "), std::string::npos) << record;
  EXPECT_NE(record.find(" ICU "), std::string::npos) << record;

  // The same directories, named another way.
  const std::string in_again = (in.path() / "." / "").string();
  const std::string out_again = (out.path() / "." / "").string();
  const generator::ManualReport second = module.run(in_again, out_again, options);
  ASSERT_EQ(module.list_doc, nullptr) << "not skipped";
  ASSERT_EQ(second.warnings.size(), first.warnings.size());
  for (std::size_t i = 0; i < first.warnings.size(); ++i) {
    platform::Diagnostic expected = first.warnings[i];
    // The first run's warnings carry the old spelling of the directory; the rest of each warning
    // must come back unaltered.
    expected.path = testing_support::replaced(expected.path, in.dir(), module.in_dir);
    EXPECT_EQ(second.warnings[i], expected) << i;
    // rfind from position 0 tests for a prefix. It checks against the name passed in, not only
    // against what the module stored.
    EXPECT_EQ(second.warnings[i].path.rfind(in_again, 0), 0u) << second.warnings[i].path;
  }
}

TEST_F(UnchangedManualTest, IsMadeInFullWhereTheFileSystemKeepsNoChangeTimeOfItsOwn) {
  options.skip_unchanged_manual = true;
  run(two_entries);
  ASSERT_TRUE(out.exists(std::string(generator::run_record_name)));
  // Replaces the module's check of the output directory, so the case can be tested on a file
  // system that does keep change times.
  module.output_keeps_change_time = [](const std::string&) { return false; };
  // The first round finds the record of the run above and must remove it; the second starts
  // without one. Both have to be full runs.
  for (int again = 0; again < 2; ++again) {
    EXPECT_TRUE(module.run(in.path().string(), out.path().string(), options).written);
    EXPECT_NE(module.list_doc, nullptr) << again;
    EXPECT_FALSE(out.exists(std::string(generator::run_record_name))) << again;
  }
}

TEST_F(UnchangedManualTest, APageWithATimeInTheFutureIsMendedByOneFullRun) {
  options.skip_unchanged_manual = true;
  run(two_entries);
  const fs::path page = out.path() / "a002.html";
  // Thirty days ahead, with the bytes still correct: only the time tells that the page was
  // touched.
  fs::last_write_time(page, fs::file_time_type::clock::now() + std::chrono::hours(24 * 30));
  module.run(in.path().string(), out.path().string(), options);
  EXPECT_NE(module.list_doc, nullptr) << "the page was changed: a full run";
  // The full run must leave the page and its record in a state that this run accepts, or every
  // later run would be a full one. The same module is used, so a skip also has to clear the tree
  // that the full run left in list_doc.
  module.run(in.path().string(), out.path().string(), options);
  EXPECT_EQ(module.list_doc, nullptr) << "not skipped after the full run";
}

TEST_F(UnchangedManualTest, ARecordLargerThanTheRunCouldWriteIsNotTaken) {
  options.skip_unchanged_manual = true;
  run(two_entries);
  std::optional<generator::RunRecord> record = generator::load_run_record(out.dir());
  ASSERT_TRUE(record);
  // Current in every other way, but too large for inputs of these sizes.
  record->warnings.front().text = std::string(std::size_t{2} << 20, 'w');
  // Saved by the generator's own function, so the record is well formed and only its size, over 2
  // MiB for a list of two short entries, can rule it out.
  generator::save_run_record(out.dir(), *record);
  module.run(in.path().string(), out.path().string(), options);
  EXPECT_NE(module.list_doc, nullptr) << "skipped over the large record";
}

}  // namespace
