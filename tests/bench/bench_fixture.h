#pragma once
// A test bench over a fresh temporary directory that is the current
// directory for the test's lifetime, with its messages and trace recorded.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "bench/bench_actions.h"
#include "generator/run/module1.h"
#include "platform/debug_trace.h"
#include "platform/message_service.h"
#include "tests/support/temp_dir.h"

namespace bench_testing {

// Makes `dir` the current directory until it goes out of scope.
class CurrentDirectory {
 public:
  explicit CurrentDirectory(const std::filesystem::path& dir) : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~CurrentDirectory() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
  }
  CurrentDirectory(const CurrentDirectory&) = delete;
  CurrentDirectory& operator=(const CurrentDirectory&) = delete;

 private:
  std::filesystem::path previous_;
};

class BenchTest : public ::testing::Test {
 protected:
  // Loads `text` into a new Document, failing the test when it does not parse.
  static dom::DocumentPtr parse(const std::string& text) {
    dom::DocumentPtr doc = dom::Document::create();
    doc->async = false;
    EXPECT_TRUE(doc->loadXML(text)) << text;
    return doc;
  }

  testing_support::TempDir dir;
  CurrentDirectory in_dir{dir.path()};
  platform::RecordedMessages messages;
  platform::RecordedTrace trace;
  generator::Module1 module{messages, trace};
  bench::BenchActions bench{module, messages, trace};
};

}  // namespace bench_testing
