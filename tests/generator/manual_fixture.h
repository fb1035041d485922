#pragma once
// An input and an output directory for a generator run, with the skeletons of
// the small example manual unless a test writes its own.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "generator/run/module1.h"
#include "platform/debug_trace.h"
#include "platform/message_service.h"
#include "tests/support/manual_input.h"
#include "tests/support/temp_dir.h"

namespace generator_testing {

using testing_support::content_skeleton;
using testing_support::index_skeleton;

inline std::string entry_list(const std::string& entries) { return "<list>" + entries + "</list>"; }

// The warnings of `report` placed in the file `path`, each as "LINE: TEXT".
inline std::vector<std::string> warnings_in(const generator::ManualReport& report, const std::string& path) {
  std::vector<std::string> found;
  for (const platform::Diagnostic& warning : report.warnings)
    if (warning.path == path) found.push_back(std::to_string(warning.line) + ": " + warning.text);
  return found;
}

class ManualTest : public ::testing::Test {
 protected:
  generator::ManualReport run(const std::string& doc1) {
    in.write("doc1.xml", doc1);
    return module.run(in.path().string(), out.path().string(), options);
  }
  // The warnings about the entry list.
  std::vector<std::string> entry_list_warnings(const generator::ManualReport& report) const {
    return warnings_in(report, in.file("doc1.xml"));
  }
  // The output directory holds nothing.
  bool nothing_written() const { return std::filesystem::is_empty(out.path()); }

  testing_support::InputDir in;
  testing_support::TempDir out;
  platform::RecordedMessages messages;
  platform::RecordedTrace trace;
  generator::Module1 module{messages, trace};
  // What the fixture's run is asked to do.
  generator::RunOptions options;
};

}  // namespace generator_testing
