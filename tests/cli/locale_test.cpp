// folianth-gen speaks the language its locale chose, in the locale's
// character set: Japanese under ja_*, English otherwise, with "error" and
// "warning" in English always. The Japanese locales are made for the test
// with localedef; without the locale sources the tests are skipped.

#include <iconv.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/cli/declared_skeletons.h"
#include "tests/cli/program_run.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using cli_testing::Outcome;


// `utf8` in the character set `charset`.
std::string in_charset(const std::string& utf8, const char* charset) {
  iconv_t converter = ::iconv_open(charset, "UTF-8");
  if (converter == reinterpret_cast<iconv_t>(-1)) return {};
  std::string out(utf8.size() * 2 + 16, '\0');
  char* in_at = const_cast<char*>(utf8.data());
  char* out_at = out.data();
  std::size_t in_left = utf8.size(), out_left = out.size();
  ::iconv(converter, &in_at, &in_left, &out_at, &out_left);
  ::iconv_close(converter);
  out.resize(out.size() - out_left);
  return out;
}

// What the C library says for ENOENT in Japanese, when its Japanese
// catalogue is installed; its English words otherwise.
std::string japanese_no_such_file() {
  return fs::exists("/usr/share/locale/ja/LC_MESSAGES/libc.mo") ? "そのようなファイルやディレクトリはありません"
                                                                 : "No such file or directory";
}

class LocaleTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    locales_ = new testing_support::TempDir;
    for (const char* charset : {"UTF-8", "EUC-JP"}) {
      const std::string command = "localedef -i ja_JP -f " + std::string(charset) + " " +
                                  locales_->file(std::string("ja_JP.") + charset) + " >/dev/null 2>&1";
      if (std::system(command.c_str()) != 0) made_ = false;
    }
  }
  static void TearDownTestSuite() {
    delete locales_;
    locales_ = nullptr;
  }
  void SetUp() override {
    if (!made_) GTEST_SKIP() << "localedef cannot make ja_JP.UTF-8 and ja_JP.EUC-JP here (is the locales package installed?)";
  }

  // folianth-gen run in `work` with `args`, the locale variables cleared and
  // then set by `assignments` ("LANG=ja_JP.UTF-8").
  Outcome run(const testing_support::TempDir& work, const std::string& assignments,
              const std::vector<std::string>& args) {
    const std::string script = "cd \"$0\" && unset LC_ALL LANG LANGUAGE LC_MESSAGES LC_CTYPE && export LOCPATH='" +
                               locales_->dir() + "' " + assignments + " && exec \"$@\"";
    std::vector<std::string> shell_args{"-c", script, work.dir(), FOLIANTH_GEN_PROGRAM};
    shell_args.insert(shell_args.end(), args.begin(), args.end());
    return cli_testing::run_program("/bin/sh", shell_args, scratch_);
  }

  testing_support::TempDir scratch_;
  static testing_support::TempDir* locales_;
  static bool made_;
};

testing_support::TempDir* LocaleTest::locales_ = nullptr;
bool LocaleTest::made_ = true;

void write_input(const testing_support::TempDir& work, const std::string& doc1) {
  fs::create_directory(work.path() / "in");
  work.write("in/doc1.xml", doc1);
  work.write("in/index-skel.xml", cli_testing::declared_index_skeleton);
  work.write("in/cont-skel2.xml", cli_testing::declared_content_skeleton);
}

struct LanguageCase {
  std::string name;
  std::string assignments;
  std::string summary;  // UTF-8
  std::string warning;  // UTF-8
  const char* charset = "UTF-8";
  std::string reference = "nope";  // the see-also reference that matches no entry
};

const std::string japanese_summary = "1 項目のマニュアルを out/ に書き出しました (警告 1 件)\n";
const std::string japanese_warning = "in/doc1.xml:3: warning: 関連項目 \"nope\" に一致する項目がありません (a001.html)\n";
const std::string english_summary = "wrote the manual of 1 entry to out/ (1 warning)\n";
const std::string english_warning = "in/doc1.xml:3: warning: see-also reference \"nope\" matches no entry (a001.html)\n";

TEST_F(LocaleTest, EachRunSpeaksTheLanguageOfItsLocale) {
  const std::vector<LanguageCase> cases{
      {"LC_ALL Japanese", "LC_ALL=ja_JP.UTF-8", japanese_summary, japanese_warning},
      {"LANG Japanese", "LANG=ja_JP.UTF-8", japanese_summary, japanese_warning},
      // The language from LC_MESSAGES, the character set from LC_CTYPE.
      {"LC_MESSAGES Japanese", "LANG=C.UTF-8 LC_MESSAGES=ja_JP.UTF-8", japanese_summary, japanese_warning},
      {"EUC-JP", "LC_ALL=ja_JP.EUC-JP", japanese_summary, japanese_warning, "EUC-JP"},
      {"C", "LC_ALL=C", english_summary, english_warning},
      // The C locale names no character beyond ASCII: the bytes go out as
      // they are.
      {"C with a Japanese title", "LC_ALL=C", english_summary,
       "in/doc1.xml:3: warning: see-also reference \"無い\" matches no entry (a001.html)\n", "UTF-8", "無い"},
      {"C.UTF-8", "LANG=C.UTF-8", english_summary, english_warning},
      {"no locale variable", "", english_summary, english_warning},
      {"Japanese but for the messages", "LANG=ja_JP.UTF-8 LC_MESSAGES=C.UTF-8", english_summary, english_warning},
  };
  for (const LanguageCase& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TempDir work;
    write_input(work, "<list>\n<e><title>open</title>\n<seealso>" + c.reference + "</seealso></e>\n</list>");
    const Outcome outcome = run(work, c.assignments.empty() ? "" : "&& export " + c.assignments, {"in", "out"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, in_charset(c.summary, c.charset));
    EXPECT_EQ(outcome.err, in_charset(c.warning, c.charset));
  }
}

TEST_F(LocaleTest, TheSystemsCausesAndTheUsageInJapanese) {
  testing_support::TempDir work;
  fs::create_directory(work.path() / "in");
  const Outcome missing = run(work, "&& export LC_ALL=ja_JP.UTF-8", {"in", "out"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "in/doc1.xml: error: can't open in/doc1.xml: " + japanese_no_such_file() + "\n");

  const Outcome usage = run(work, "&& export LANG=ja_JP.UTF-8", {"--frobnicate"});
  EXPECT_EQ(usage.status, 2);
  EXPECT_EQ(usage.err,
            "folianth-gen: error: 不明なオプション '--frobnicate'\n"
            "使い方: folianth-gen [オプション]... 入力ディレクトリ 出力ディレクトリ\n"
            "詳しくは 'folianth-gen --help' を実行してください。\n");

  const Outcome help = run(work, "&& export LANG=ja_JP.EUC-JP", {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with(in_charset("使い方: folianth-gen", "EUC-JP"))) << help.out;
  EXPECT_NE(help.out.find(in_charset("終了ステータス:", "EUC-JP")), std::string::npos);
}

}  // namespace
