// The names of the Shift_JIS family: an entry list that declares one is read
// as code page 932, and a skeleton that declares one of the labels browsers
// know for it is taken at its word; any other name gets the warning.

#include <string>

#include <gtest/gtest.h>

#include "tests/generator/manual_fixture.h"

namespace {

using namespace generator_testing;

struct NameCase {
  const char* name;
  bool read_as_code_page_932;  // in the entry list's declaration
  bool taken_by_browsers;      // in a skeleton's charset: no warning
};

class CodePageNames : public ManualTest, public testing::WithParamInterface<NameCase> {};

// "～" and "①" as code page 932 has them: the plain JIS table reads the first
// as U+301C and has no second.
const std::string wave_and_circled_one = "\x81\x60\x87\x40";

TEST_P(CodePageNames, ReadTheListAndJudgeTheSkeleton) {
  const NameCase& c = GetParam();
  in.write("cont-skel2.xml", std::string("<html lang=\"ja\"><head><meta charset=\"") + c.name +
                                 "\"/></head><body><h1><mokuji/></h1><p><link/></p></body></html>");
  in.write("doc1.xml", std::string("<?xml version=\"1.0\" encoding=\"") + c.name + "\"?>\n<list><e><title>" +
                           (c.read_as_code_page_932 ? wave_and_circled_one : "t") + "</title></e></list>");
  for (const bool keep_tree : {true, false}) {
    SCOPED_TRACE(keep_tree ? "from the tree" : "from records");
    generator::RunOptions options;
    options.keep_entry_list = keep_tree;
    generator::ManualReport report;
    try {
      report = module.run(in.dir(), out.dir(), options);
    } catch (const std::exception& failure) {
      ADD_FAILURE() << failure.what();
      continue;
    }
    if (c.read_as_code_page_932) {
      EXPECT_NE(out.read("a001.html").find("<h1>" + wave_and_circled_one + "</h1>"), std::string::npos)
          << out.read("a001.html");
    }
    EXPECT_EQ(warnings_in(report, in.file("cont-skel2.xml")).empty(), c.taken_by_browsers);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Generator, CodePageNames,
    testing::Values(NameCase{"Shift_JIS", true, true}, NameCase{"shift-jis", true, true},
                    NameCase{"MS_Kanji", true, true}, NameCase{"ms_kanji", true, true},
                    NameCase{"csShiftJIS", true, true}, NameCase{"CSSHIFTJIS", true, true},
                    NameCase{"windows-31j", true, true}, NameCase{"Windows-31J", true, true},
                    NameCase{"sjis", true, true}, NameCase{"SJIS", true, true}, NameCase{"x-sjis", true, true},
                    NameCase{"MS932", true, true}, NameCase{"ms932", true, true}, NameCase{"cp932", true, false},
                    NameCase{"CP932", true, false}, NameCase{"UTF-8", false, false}, NameCase{"EUC-JP", false, false}),
    [](const auto& info) {
      std::string name;
      for (const char* c = info.param.name; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return name + "_" + std::to_string(info.index);
    });

}  // namespace
