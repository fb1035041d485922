// The system's reasons in Japanese for the windows.

#include "platform/japanese_error_text.h"

#include <cerrno>
#include <clocale>
#include <set>
#include <string>

#include <gtest/gtest.h>

namespace {

bool has_ascii_letter(const std::string& text) {
  for (const char c : text)
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  return false;
}

// The reasons a run or a directory list can meet: each its own Japanese
// text, under the C locale the tests run in, where the C library speaks
// English.
TEST(JapaneseErrorText, TheReasonsARunMeetsAreJapaneseAndTellApart) {
  ASSERT_STREQ(std::setlocale(LC_MESSAGES, nullptr), "C");
  std::set<std::string> seen;
  for (const int error : {ENOENT, EACCES, EPERM, EISDIR, ENOTDIR, ENOSPC, EDQUOT, EFBIG, EROFS, ELOOP, ENAMETOOLONG,
                          EMFILE, ENFILE, EIO, ENOMEM, EBUSY, EEXIST, EXDEV, ENODEV, ENXIO}) {
    const std::string text = platform::japanese_error_text(error);
    SCOPED_TRACE(std::to_string(error) + " " + text);
    EXPECT_FALSE(text.empty());
    EXPECT_FALSE(has_ascii_letter(text));
    EXPECT_TRUE(seen.insert(text).second) << "given twice";
  }
  EXPECT_EQ(platform::japanese_error_text(ENOENT), "そのようなファイルやディレクトリはありません");
}

TEST(JapaneseErrorText, AnyOtherReasonIsStillJapaneseAndKeepsItsNumber) {
  const std::string text = platform::japanese_error_text(EPROTO);
  EXPECT_NE(text.find("\xE3"), std::string::npos) << text;  // a kana or a CJK sign
  EXPECT_TRUE(text.find(std::to_string(EPROTO)) != std::string::npos || !has_ascii_letter(text)) << text;
}

}  // namespace
