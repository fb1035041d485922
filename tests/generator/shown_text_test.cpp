// The warning about a C1 control character is given for a text that a page
// or the index shows: a see-also's text only on a page whose links found
// their placeholder.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/generator/manual_fixture.h"

namespace {

using namespace generator_testing;

struct ShownCase {
  const char* name;
  const char* body;     // of the content skeleton, inside <html><body>
  const char* entries;  // of the list
  // The complete list in order, since it is compared as a whole; empty means the run must give no
  // control character warning.
  std::vector<std::string> warnings;  // about the list, "LINE: TEXT"
};

// Each text names the child element and quotes the character that windows-1252 has at the same
// number, 0x85 or 0x86. The line is 1 because the entry lists below hold no line break.
const std::string nel_in_seealso = "1: <seealso> に制御文字 U+0085 があります: ブラウザーには \"…\" と表示されます";
const std::string ssa_in_description =
    "1: <description> に制御文字 U+0086 があります: ブラウザーには \"†\" と表示されます";

class ShownTextTest : public ManualTest, public testing::WithParamInterface<ShownCase> {};

TEST_P(ShownTextTest, WarnsOnlyAboutTextThatIsShown) {
  in.write("cont-skel2.xml", std::string("<html><head><meta charset=\"Shift_JIS\"/></head><body>") + GetParam().body +
                                 "</body></html>");
  for (const bool keep_tree : {true, false}) {
    SCOPED_TRACE(keep_tree ? "from the tree" : "from records");
    // This sets the fixture's own options, which run() passes on; a local RunOptions would have no
    // effect here.
    options.keep_entry_list = keep_tree;
    const generator::ManualReport report = run(entry_list(GetParam().entries));
    std::vector<std::string> found;
    // Other warnings about the list can occur too: the see-also "t" plus U+0085 is not the title
    // "t", so it names no entry.
    for (const std::string& warning : entry_list_warnings(report))
      if (warning.find("制御文字") != std::string::npos) found.push_back(warning);
    EXPECT_EQ(found, GetParam().warnings);
  }
}

// The bytes C2 85 and C2 86 are U+0085 and U+0086 in UTF-8. In "link_gone_with_the_file" the file
// child replaces <rfile> together with the <link/> inside it, so the see-also has nowhere to go;
// without a file child that <link/> stays and the warning returns. The two cases with a
// description expect one warning for the entry, about the first child in list order that is shown.
INSTANTIATE_TEST_SUITE_P(
    Generator, ShownTextTest,
    testing::Values(
        ShownCase{"links_shown", "<mokuji/><p><link/></p>", "<e><title>t</title><seealso>t\xc2\x85</seealso></e>",
                  {nel_in_seealso}},
        ShownCase{"no_link_placeholder", "<mokuji/>", "<e><title>t</title><seealso>t\xc2\x85</seealso></e>", {}},
        ShownCase{"link_placeholder_twice", "<mokuji/><link/><link/>",
                  "<e><title>t</title><seealso>t\xc2\x85</seealso></e>", {}},
        ShownCase{"link_gone_with_the_file", "<rfile><link/></rfile>",
                  "<e><title>t</title><file>f</file><seealso>t\xc2\x85</seealso></e>", {}},
        ShownCase{"link_kept_without_the_file", "<rfile><link/></rfile>",
                  "<e><title>t</title><seealso>t\xc2\x85</seealso></e>", {nel_in_seealso}},
        ShownCase{"first_shown_wins", "<rdescription/><link/>",
                  "<e><title>t</title><seealso>t\xc2\x85</seealso><description>\xc2\x86</description></e>",
                  {nel_in_seealso}},
        ShownCase{"later_shown_when_the_links_are_not", "<rdescription/>",
                  "<e><title>t</title><seealso>t\xc2\x85</seealso><description>\xc2\x86</description></e>",
                  {ssa_in_description}},
        ShownCase{"seealso_first_child_is_the_title_on_the_index", "<mokuji/>",
                  "<e><seealso>t\xc2\x85</seealso></e>", {nel_in_seealso}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
