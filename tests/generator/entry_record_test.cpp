// An entry's record gives back every kept child's name and text as it was
// added, and keeps only the first child and those that fill a placeholder.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "generator/entries/entry_record.h"

namespace {

struct Added {
  std::string name;
  std::string text;
};

struct RecordCase {
  const char* name;
  std::vector<Added> children;
  std::vector<std::size_t> kept;  // positions in `children`
};

class EntryRecordTest : public testing::TestWithParam<RecordCase> {};

TEST_P(EntryRecordTest, GivesBackTheKeptChildrenAsAdded) {
  const RecordCase& c = GetParam();
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < c.children.size(); ++i)
    bytes += generator::EntryRecord::kept_bytes(c.children[i].name, c.children[i].text, i == 0);
  generator::EntryRecord record(7);
  record.reserve(c.kept.size(), bytes);
  for (std::size_t i = 0; i < c.children.size(); ++i)
    record.add_child(c.children[i].name, c.children[i].text, 10 + static_cast<int>(i), i == 0);

  ASSERT_EQ(record.children().size(), c.kept.size());
  EXPECT_EQ(record.has_children(), !c.children.empty());
  if (!c.children.empty()) {
    EXPECT_EQ(record.title(), c.children.front().text);
  }
  for (std::size_t k = 0; k < c.kept.size(); ++k) {
    SCOPED_TRACE(k);
    const generator::EntryRecord::Child& child = record.children()[k];
    const Added& added = c.children[c.kept[k]];
    EXPECT_EQ(record.name_of(child), added.name);
    EXPECT_EQ(record.text_of(child), added.text);
    EXPECT_EQ(child.line, 10 + static_cast<int>(c.kept[k]));
    EXPECT_EQ(record.is_first(child), c.kept[k] == 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Generator, EntryRecordTest,
    testing::Values(
        RecordCase{"none", {}, {}},
        RecordCase{"title_first",
                   {{"title", "open"}, {"arguments", "a b"}, {"note", "skipped"}, {"seealso", "close"}, {"seealso", ""}},
                   {0, 1, 3, 4}},
        // The first child is kept whatever its name, which the record then
        // holds itself.
        RecordCase{"first_of_another_name",
                   {{"名前", "開く"}, {"description", "説明"}, {"title", "t"}, {"x", "y"}},
                   {0, 1, 2}},
        RecordCase{"first_empty_name_text", {{"n", ""}, {"file", "io"}}, {0, 1}},
        RecordCase{"long_texts", {{"head", std::string(70000, 'h')}, {"description", std::string(100000, 'd')}},
                   {0, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
