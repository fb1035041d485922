// The names of the manual's files are read by the rule they are made by:
// a name is an entry page's exactly when entry_file_name gives it.

#include "generator/entries/page_names.h"

#include <cstddef>
#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace {

TEST(PageNames, ReadBackTheNumberOfEveryNameMade) {
  // The values sit on both sides of each change of width: 9, 99 and 999 are the last of their
  // length, and 1000 is the first number too long for three digits.
  for (std::size_t number : {std::size_t{1}, std::size_t{9}, std::size_t{99}, std::size_t{100}, std::size_t{999},
                             std::size_t{1000}, std::size_t{123456789}}) {
    const std::string name = generator::entry_file_name(number);
    EXPECT_EQ(generator::entry_page_number(name), number) << name;
    EXPECT_TRUE(generator::is_manual_file_name(name)) << name;
    // The limit itself is excluded: page 100 is above 99 but not above 100.
    EXPECT_TRUE(generator::is_page_numbered_above(name, number - 1)) << name;
    EXPECT_FALSE(generator::is_page_numbered_above(name, number)) << name;
  }
}

TEST(PageNames, NoOtherNameIsAPage) {
  // Near misses: wrong padding, the number zero, other letter case, another extension, a
  // non-digit, a trailing character.
  for (const char* name : {"a0100.html", "a000.html", "a01.html", "a1.html", "a001.htm", "A001.html", "a001.HTML",
                           "a00x.html", "a-01.html", "b001.html", "a001.html~", ".html", "index.htm"}) {
    EXPECT_EQ(generator::entry_page_number(name), std::nullopt) << name;
    EXPECT_FALSE(generator::is_manual_file_name(name)) << name;
    // Zero is the lowest limit, which every real page number exceeds, so false here means that the
    // name has no page number.
    EXPECT_FALSE(generator::is_page_numbered_above(name, 0)) << name;
  }
  EXPECT_TRUE(generator::is_manual_file_name("index.html"));
  EXPECT_FALSE(generator::is_page_numbered_above("index.html", 0));
}

TEST(PageNames, ANumberTooLongForSizeIsAboveEveryCount) {
  // Twenty-five nines exceed a 64-bit size_t, whose maximum has twenty digits, so the comparison
  // cannot rest on a converted value.
  const std::string name = "a" + std::string(25, '9') + ".html";
  EXPECT_TRUE(generator::is_page_numbered_above(name, std::numeric_limits<std::size_t>::max() - 1));
  EXPECT_TRUE(generator::is_manual_file_name(name));
}

}  // namespace
