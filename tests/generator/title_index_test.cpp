// The title index finds, for any text, what a walk over the entries from
// the first would: the file name of the first entry bearing exactly that
// title, or none.

#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "generator/entries/entry_record.h"
#include "generator/entries/title_index.h"

namespace {

std::optional<std::string> first_bearing(const std::vector<generator::EntryRecord>& entries,
                                         const std::vector<std::string>& filenames, std::string_view title) {
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i].has_children() && entries[i].title() == title) return filenames[i];
  return std::nullopt;
}

TEST(TitleIndex, FindsWhatAWalkFromTheFirstEntryFinds) {
  // Few titles among many entries: most are repeated. Some differ only in
  // case or white space, one is empty, and some entries have no child.
  const std::vector<std::string> pool = {"open", "Open", "open ", "", "閉じる", "a\tb", "a b", "x"};
  for (const std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{3000}}) {
    SCOPED_TRACE(count);
    std::mt19937 random(static_cast<unsigned>(count));
    std::vector<generator::EntryRecord> entries;
    std::vector<std::string> filenames;
    std::vector<generator::RepeatedTitle> repeated;
    for (std::size_t i = 0; i < count; ++i) {
      generator::EntryRecord& entry = entries.emplace_back(static_cast<int>(i + 2));
      filenames.push_back("a" + std::to_string(i + 1) + ".html");
      if (random() % 10 == 0) continue;  // no child: no title
      // Unique titles too, so that the table holds many.
      const std::string title = random() % 2 ? pool[random() % pool.size()] : "t" + std::to_string(i);
      if (const auto first = first_bearing(entries, filenames, title)) {
        const std::size_t at = std::stoul(first->substr(1));
        repeated.push_back({static_cast<int>(i + 2), static_cast<int>(at + 1), title});
      }
      entry.add_child("title", title, static_cast<int>(i + 2), true);
    }
    const generator::TitleIndex index(entries, filenames);

    std::vector<std::string> asked = pool;
    asked.push_back("missing");
    asked.push_back("OPEN");
    for (std::size_t i = 0; i < count + 5; ++i) asked.push_back("t" + std::to_string(i));
    for (const std::string& title : asked) {
      SCOPED_TRACE(title);
      const std::optional<std::string_view> found = index.filename_of(title);
      const std::optional<std::string> expected = first_bearing(entries, filenames, title);
      ASSERT_EQ(found.has_value(), expected.has_value());
      if (found) EXPECT_EQ(*found, *expected);
    }
    ASSERT_EQ(index.repeated_titles().size(), repeated.size());
    for (std::size_t i = 0; i < repeated.size(); ++i) {
      EXPECT_EQ(index.repeated_titles()[i].line, repeated[i].line);
      EXPECT_EQ(index.repeated_titles()[i].first_line, repeated[i].first_line);
      EXPECT_EQ(index.repeated_titles()[i].title, repeated[i].title);
    }
  }
}

}  // namespace
