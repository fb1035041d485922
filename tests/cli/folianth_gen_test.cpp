// folianth-gen run as a program: its exit status and what it prints.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/cli/program_run.h"
#include "tests/support/manual_input.h"
#include "tests/support/temp_dir.h"

namespace {

using cli_testing::Outcome;
using testing_support::with_dirs;

Outcome run_program(const std::vector<std::string>& args, const testing_support::TempDir& scratch) {
  return cli_testing::run_program(FOLIANTH_GEN_PROGRAM, args, scratch);
}

const std::string usage = "usage: folianth-gen INPUT_DIR OUTPUT_DIR\n";
const std::string two_entries =
    "<list>\n<e><title>open</title><seealso>close</seealso></e>\n<e><title>close</title></e>\n</list>";

struct CliCase {
  std::string name;
  std::string doc1;            // none written when empty
  std::string index_skel;
  int arguments;               // how many: the input and output directory, then extra ones
  int status;
  std::string out;             // "{in}", "{out}": the directories as directory paths
  std::string err;
};

class FolianthGenTest : public ::testing::TestWithParam<CliCase> {};

TEST_P(FolianthGenTest, ExitStatusAndOutput) {
  const CliCase& c = GetParam();
  testing_support::TempDir in, out, scratch;
  if (!c.doc1.empty()) in.write("doc1.xml", c.doc1);
  in.write("index-skel.xml", c.index_skel);
  in.write("cont-skel2.xml", "<html><body><h1><mokuji/></h1><p><link/></p></body></html>");
  std::vector<std::string> args{in.path().string(), out.path().string(), "extra"};
  args.resize(c.arguments);

  Outcome outcome = run_program(args, scratch);
  EXPECT_EQ(outcome.status, c.status);
  EXPECT_EQ(outcome.out, with_dirs(c.out, in.dir(), out.dir()));
  EXPECT_EQ(outcome.err, with_dirs(c.err, in.dir(), out.dir()));
  EXPECT_EQ(out.exists("index.html"), c.status == 0);
}

const std::string& index_skel = testing_support::index_skeleton;

INSTANTIATE_TEST_SUITE_P(
    Table, FolianthGenTest,
    ::testing::Values(
        CliCase{"no_arguments", two_entries, index_skel, 0, 2, "", usage},
        CliCase{"one_argument", two_entries, index_skel, 1, 2, "", usage},
        CliCase{"three_arguments", two_entries, index_skel, 3, 2, "", usage},
        CliCase{"written", two_entries, index_skel, 2, 0, "2 項目のマニュアルを {out} に書き出しました (警告 0 件)\n", ""},
        CliCase{"unmatched_seealso_warns",
                "<list>\n<e><title>open</title>\n<seealso>nope</seealso></e>\n</list>", index_skel, 2, 0,
                "1 項目のマニュアルを {out} に書き出しました (警告 1 件)\n",
                "doc1.xml:3: 関連項目 \"nope\" に一致する項目がありません (a001.html)\n"},
        CliCase{"entry_list_missing", "", index_skel, 2, 1, "",
                "can't open {in}doc1.xml\ndoc1.xml: cannot open \"{in}doc1.xml\": No such file or directory\n"},
        CliCase{"entry_list_malformed", "<list>\n<e><title>open</e>\n</list>", index_skel, 2, 1, "",
                "can't open {in}doc1.xml\ndoc1.xml:2:19: Opening and ending tag mismatch: title line 2 and e\n"},
        CliCase{"nothing_written", two_entries, "<html><body/></html>", 2, 1, "",
                "index-skel.xml には BLOCKQUOTE 要素がちょうど 1 個必要ですが、0 個見つかりました\n"}),
    [](const ::testing::TestParamInfo<CliCase>& info) { return info.param.name; });

}  // namespace
