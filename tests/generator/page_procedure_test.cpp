// Every page of a run, whichever way the run makes it (the skeleton's markup
// cut once or a copy of its tree; the list's tree or its records), must be
// the page that the procedure builds: a fresh load of the content skeleton,
// then each operation in turn, each finding its placeholder where the page
// stands at that turn. And the warning about a placeholder that occurs more
// than once is given exactly when a page keeps it unfilled for that reason.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/generator/manual_fixture.h"
#include "tests/support/procedure_pages.h"

namespace {

using namespace generator_testing;

std::vector<std::string> placeholder_warnings(const generator::ManualReport& report, const std::string& path) {
  std::vector<std::string> found;
  for (const std::string& warning : warnings_in(report, path))
    if (warning.find("プレースホルダー") != std::string::npos) found.push_back(warning);
  return found;
}

// Entries that fill the placeholders in different orders, some of them twice,
// some not at all.
const std::string entries = entry_list(
    "<e><title>open</title><arguments>name</arguments><description>Opens &amp; reads.</description>"
    "<file>a.c</file><seealso>close</seealso><seealso>missing</seealso></e>"
    "<e><title>close</title><seealso>open</seealso></e>"
    "<e><name>third</name></e>"
    "<e><file>f2</file><title>late</title><file>x</file><seealso>late</seealso></e>"
    "<e><seealso>open</seealso><arguments>a</arguments><description>d</description><title>t</title></e>"
    "<e><description>only</description></e>");

struct SkeletonCase {
  const char* name;
  const char* body;  // inside <html><body>
  // For each page a001.html ... a006.html: whether the run warns that one of
  // its placeholders was left unfilled for being repeated.
  bool warns;
};

std::string skeleton_of(const char* body) { return std::string("<html><body>") + body + "</body></html>"; }

class PageProcedureTest : public ManualTest, public testing::WithParamInterface<SkeletonCase> {
 protected:
  std::map<std::string, std::string> written() const {
    std::map<std::string, std::string> pages;
    for (const auto& file : std::filesystem::directory_iterator(out.path())) {
      const std::string name = file.path().filename().string();
      if (name != "index.html" && name[0] != '.') pages[name] = out.read(name);
    }
    return pages;
  }
};

TEST_P(PageProcedureTest, EveryPageIsTheProceduresAndTheWarningSaysWhatHappened) {
  in.write("cont-skel2.xml", skeleton_of(GetParam().body));
  in.write("doc1.xml", entries);
  const testing_support::ProcedurePages procedure(in.file("doc1.xml"));
  ASSERT_TRUE(procedure.loaded());
  const std::map<std::string, std::string> expected = procedure.pages(in.file("cont-skel2.xml"));

  for (const bool keep_tree : {true, false}) {
    std::filesystem::remove_all(out.path());
    std::filesystem::create_directory(out.path());
    generator::RunOptions options;
    options.keep_entry_list = keep_tree;
    const generator::ManualReport report = module.run(in.dir(), out.dir(), options);
    ASSERT_TRUE(report.written);
    EXPECT_EQ(written(), expected) << (keep_tree ? "from the tree" : "from records");
    const bool warned = !placeholder_warnings(report, in.file("cont-skel2.xml")).empty();
    EXPECT_EQ(warned, GetParam().warns) << (keep_tree ? "from the tree" : "from records");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Generator, PageProcedureTest,
    testing::Values(
        SkeletonCase{"every_placeholder_once",
                     "<h1><mokuji/></h1><rarguments/><rdescription/><rfile/><p><link/></p>", false},
        // The second "link" goes with "rfile" on pages that fill it first.
        SkeletonCase{"link_inside_file_and_beside", "<rfile><link/></rfile><p><link/></p>", true},
        SkeletonCase{"title_inside_description_and_beside",
                     "<h1><mokuji/></h1><rdescription><mokuji/></rdescription><link/>", true},
        SkeletonCase{"repeated_inside_each_other", "<rarguments><rfile/></rarguments><rfile/><link/>", true},
        SkeletonCase{"link_in_the_head_and_body", "<link rel=\"x\"/><mokuji/><p><link/></p>", true},
        SkeletonCase{"unique_one_inside_another", "<rarguments><rfile/><mokuji/></rarguments><p><link/></p>", false},
        SkeletonCase{"links_inside_links", "<p><link><link/></link></p><mokuji/>", true},
        SkeletonCase{"repeated_and_never_unique", "<p><link/></p><rarguments/><rarguments/>", true},
        SkeletonCase{"three_of_which_two_go", "<rdescription><rfile/><rfile/></rdescription><rfile/><link/>", true},
        SkeletonCase{"in_a_void_element", "<br><link/></br><rfile/>", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The repeated placeholder is named with the first page that kept it.
TEST_F(ManualTest, RepeatedPlaceholderWarningNamesTheFirstPageThatKeptIt) {
  in.write("cont-skel2.xml", "<html><body>\n<rfile><link/></rfile>\n<p><link/></p></body></html>");
  const generator::ManualReport report =
      run(entry_list("<e><title>a</title><file>f</file></e><e><title>b</title></e>"));
  ASSERT_TRUE(report.written);
  EXPECT_EQ(placeholder_warnings(report, in.file("cont-skel2.xml")),
            std::vector<std::string>{"3: プレースホルダー <link> が 2 個あります (2, 3 行目): 置き換えるときにちょうど "
                                     "1 個でないので、項目の内容に置き換えられずに残るページがあります (最初は "
                                     "a002.html)"});
  EXPECT_EQ(out.read("a001.html"), "<html><body><pre>f</pre><p></p></body></html>\r\n");
}

// Repeated, but no entry comes to fill it: no page keeps it for that reason.
TEST_F(ManualTest, RepeatedPlaceholderNoEntryFillsGivesNoWarning) {
  in.write("cont-skel2.xml", "<html><body><rfile/><rfile/><p><link/></p></body></html>");
  const generator::ManualReport report = run(entry_list("<e><title>a</title></e>"));
  ASSERT_TRUE(report.written);
  EXPECT_EQ(placeholder_warnings(report, in.file("cont-skel2.xml")), std::vector<std::string>{});
}

}  // namespace
