// The language of a front end: the window's texts in Japanese from the
// catalogue built in, whatever the process's locale; arguments put where
// each language wants them.

#include <gtest/gtest.h>

#include "generator/message_language.h"
#include "generator/messages.h"

namespace {

using generator::Wording;

TEST(MessageLanguage, TheWindowSpeaksJapaneseInAProcessWithoutALocale) {
  // The test process never calls setlocale: the command line's wording is
  // the English message id.
  EXPECT_EQ(generator::say(Wording::window, "cannot write"), "書き出せません");
  EXPECT_EQ(generator::say(Wording::command_line, "cannot write"), "cannot write");
  EXPECT_EQ(generator::say_plural(Wording::window, "%1$s entry", "%1$s entries", 1), "%1$s 項目");
  EXPECT_EQ(generator::say_plural(Wording::command_line, "%1$s entry", "%1$s entries", 1), "%1$s entry");
  EXPECT_EQ(generator::waiting_status(), "待機中");
}

TEST(MessageLanguage, FillPutsEachArgumentAtItsNumber) {
  struct Case {
    const char* format;
    const char* filled;
  };
  for (const Case& c : {Case{"%1$s and %2$s", "a and b"}, Case{"%2$s の %1$s", "b の a"}, Case{"100%%", "100%"},
                        Case{"%3$s", ""}, Case{"50% off", "50% off"}, Case{"end %", "end %"}})
    EXPECT_EQ(generator::fill(c.format, {"a", "b"}), c.filled) << c.format;
}

}  // namespace
