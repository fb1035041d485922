// Display columns as GCC counts them by default.

#include <gtest/gtest.h>

#include "platform/display_column.h"

namespace {

struct ColumnCase {
  const char* line;
  int character_column;
  int display_column;
};

TEST(DisplayColumn, CountsWideCharactersTwiceAndTabsToTheNextStop) {
  for (const ColumnCase& c : {
           ColumnCase{"abc", 1, 1},
           ColumnCase{"abc", 3, 3},
           ColumnCase{"日本語x", 4, 7},          // three wide characters
           ColumnCase{"ｶﾀｶﾅx", 5, 5},            // halfwidth katakana count one
           ColumnCase{"ＡＢx", 3, 5},            // fullwidth letters count two
           ColumnCase{"\tx", 2, 9},
           ColumnCase{"ab\tx", 4, 9},
           ColumnCase{"日\tx", 3, 9},
           ColumnCase{"e\xcc\x81x", 3, 2},       // e and a combining acute
           ColumnCase{"a\xe2\x80\x8bx", 3, 2},   // a zero width space
           ColumnCase{"ab", 5, 5},               // past the end, one each
           ColumnCase{"\xff\xfex", 3, 3},        // bytes that are no UTF-8
           ColumnCase{"abc", 0, 0},
       })
    EXPECT_EQ(platform::display_column(c.line, c.character_column), c.display_column)
        << c.line << " at " << c.character_column;
}

}  // namespace
