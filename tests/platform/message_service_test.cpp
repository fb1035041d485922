// The message service of the command line: messages on standard error.

#include "platform/message_service.h"

#include <iostream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace {

// Swaps the buffer of std::cerr for a string stream while it lives, so that the test can compare
// exactly what StderrMessages writes. The destructor must put the old buffer back before the
// stream goes.
class CapturedStderr {
 public:
  CapturedStderr() : old_(std::cerr.rdbuf(captured_.rdbuf())) {}
  ~CapturedStderr() { std::cerr.rdbuf(old_); }
  std::string text() const { return captured_.str(); }

 private:
  // Declared before old_, whose initializer already uses this stream's buffer.
  std::ostringstream captured_;
  std::streambuf* old_;
};

TEST(StderrMessages, ShowsEachMessageOnItsOwnLinesWithCrAsLineBreak) {
  CapturedStderr err;
  platform::StderrMessages messages;
  messages.show("can't open /in/doc1.xml");
  messages.show("index-skel.xml\rline 3: bad\r\nend");
  EXPECT_EQ(err.text(), "can't open /in/doc1.xml\nindex-skel.xml\nline 3: bad\nend\n");
}

}  // namespace
