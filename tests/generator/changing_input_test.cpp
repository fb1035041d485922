// An input that changes while a run reads it. Everything the run reads of
// an input comes from the one file it opened, so that its pages and its
// record are of one version of each; a change of that file while the run
// reads it (a write, or another file renamed over it) stops the run before
// it writes anything.

#include <filesystem>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "generator/run/module1.h"
#include "generator/run/run_error.h"
#include "generator/run/run_record.h"
#include "tests/generator/manual_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace generator_testing;
using testing_support::replaced;

const std::string old_list =
    entry_list("<e><title>open</title><seealso>close</seealso></e><e><title>close</title></e>");

// Each input as it was when the run opened it, and as it is made meanwhile
// (of the same size, so that only the bytes differ).
struct Versions {
  std::string old_bytes;
  std::string new_bytes;
};

const std::map<std::string, Versions>& versions() {
  static const std::map<std::string, Versions> all{
      {"doc1.xml", {old_list, replaced(old_list, "open", "shut")}},
      {"index-skel.xml", {index_skeleton, replaced(index_skeleton, "body", "BODY")}},
      {"cont-skel2.xml", {content_skeleton, replaced(content_skeleton, "h1", "h2")}},
  };
  return all;
}

struct ChangeCase {
  std::string file;
  bool by_rename;        // a new file takes the name; else the open file is rewritten
  bool keep_entry_list;  // the window's run, over the tree
};

void PrintTo(const ChangeCase& c, std::ostream* os) {
  *os << c.file << (c.by_rename ? " renamed over" : " rewritten") << (c.keep_entry_list ? " tree" : " records");
}

class ChangingInputTest : public ManualTest, public ::testing::WithParamInterface<ChangeCase> {
 protected:
  // The manual's files as a run over `doc1` and the skeletons of `in` makes
  // them, in a directory of their own.
  std::map<std::string, std::string> manual_of(const std::string& doc1) {
    testing_support::InputDir source(in.read("cont-skel2.xml"), in.read("index-skel.xml"));
    source.write("doc1.xml", doc1);
    testing_support::TempDir target;
    generator::Module1 fresh{messages, trace};
    fresh.run(source.path().string(), target.path().string());
    return files_of(target.path());
  }
  static std::map<std::string, std::string> files_of(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir)) {
      const std::string name = entry.path().filename().string();
      if (name != generator::run_record_name) files[name] = testing_support::TempDir::read_file(entry.path());
    }
    return files;
  }
};

TEST_P(ChangingInputTest, LeavesTheRunOfTheFileItOpenedOrStopsIt) {
  const ChangeCase& c = GetParam();
  const Versions& version = versions().at(c.file);
  in.write("doc1.xml", old_list);
  in.write(c.file, version.old_bytes);
  const std::map<std::string, std::string> old_manual = manual_of(old_list);

  options.skip_unchanged_manual = true;
  options.keep_entry_list = c.keep_entry_list;
  module.on_inputs_digested = [&] {
    if (c.by_rename) {
      in.write("new.xml", version.new_bytes);
      fs::rename(in.path() / "new.xml", in.path() / c.file);
    } else {
      in.write(c.file, version.new_bytes);
    }
  };
  try {
    module.run(in.path().string(), out.path().string(), options);
    ADD_FAILURE() << "the run went on over a changed file";
  } catch (const generator::RunError& error) {
    EXPECT_EQ(error.diagnostic().path, in.file(c.file));
    EXPECT_EQ(error.diagnostic().cause, "it changed while it was read");
  }
  EXPECT_TRUE(nothing_written());

  // Nothing recorded stands in the way of the next run, which reads the
  // new file.
  module.on_inputs_digested = nullptr;
  const std::string new_list = c.file == "doc1.xml" ? version.new_bytes : old_list;
  EXPECT_TRUE(module.run(in.path().string(), out.path().string(), options).written);
  EXPECT_EQ(files_of(out.path()), manual_of(new_list));
  EXPECT_NE(files_of(out.path()), old_manual);
}

// Windows refuses to rename a file over one that is open: there only a
// rewrite can change an input under a run.
#ifdef _WIN32
constexpr bool renames_over_open_files = false;
#else
constexpr bool renames_over_open_files = true;
#endif

std::vector<ChangeCase> change_cases() {
  std::vector<ChangeCase> cases;
  for (const auto& [file, unused] : versions())
    for (const bool by_rename : {true, false})
      for (const bool keep : {true, false})
        if (renames_over_open_files || !by_rename) cases.push_back({file, by_rename, keep});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, ChangingInputTest, ::testing::ValuesIn(change_cases()),
                         [](const ::testing::TestParamInfo<ChangeCase>& info) {
                           std::string name = replaced(replaced(info.param.file, ".", "_"), "-", "_");
                           name += info.param.by_rename ? "_renamed_over" : "_rewritten";
                           return name + (info.param.keep_entry_list ? "_tree" : "_records");
                         });

}  // namespace
