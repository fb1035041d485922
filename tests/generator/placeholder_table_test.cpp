// The placeholder table against the manual page that documents it for
// users: every name the page building looks for is named there too.

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "generator/pages/skeleton_placeholders.h"

namespace {

// The words the manual page sets in bold (".B" and ".BR" lines).
std::set<std::string> bold_words(const std::string& page) {
  std::set<std::string> words;
  std::istringstream lines(page);
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with(".B ") && !line.starts_with(".BR ")) continue;
    std::istringstream tokens(line.substr(line.find(' ') + 1));
    for (std::string word; tokens >> word;) words.insert(word);
  }
  return words;
}

TEST(PlaceholderTable, EveryNameIsInTheManualPage) {
  std::ifstream in(FOLIANTH_MANUAL_PAGE);
  ASSERT_TRUE(in) << FOLIANTH_MANUAL_PAGE;
  const std::set<std::string> bold = bold_words(std::string(std::istreambuf_iterator<char>(in), {}));
  for (const generator::ContentPlaceholder& placeholder : generator::content_placeholders) {
    EXPECT_TRUE(bold.contains(std::string(placeholder.name))) << placeholder.name;
    EXPECT_TRUE(bold.contains(std::string(placeholder.entry_child))) << placeholder.entry_child;
  }
  EXPECT_TRUE(bold.contains(std::string(generator::index_links_element)));
}

}  // namespace
