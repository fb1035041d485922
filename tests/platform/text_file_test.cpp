// The text files the system writes: lines in the system code page, CR LF.

#include "platform/text_file.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace {

TEST(WriteTextLines, ConvertsEachLineAndEndsItWithCrLf) {
  testing_support::TempDir dir;
  platform::write_text_lines(dir.file("foo.xml"),
                             {"<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>", "<e>完了 ～ \u2212</e>"});
  EXPECT_EQ(dir.read("foo.xml"),
            "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<e>\x8A\xAE\x97\xB9 \x81\x60 &#x2212;</e>\r\n");
}

}  // namespace
