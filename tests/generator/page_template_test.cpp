// Pages and the index written from a skeleton's markup cut once must be the
// bytes the same page gets when its operations run one after the other on a
// copy of the skeleton's tree, each finding its placeholder as the tree
// stands at its turn, and it is saved, for every skeleton the template
// takes; the others are left to the tree.

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "dom/document.h"
#include "dom/set_attribute.h"
#include "dom/single_element.h"
#include "generator/pages/index_page.h"
#include "generator/pages/page_pass.h"
#include "generator/pages/page_template.h"
#include "platform/code_page.h"
#include "platform/input_file.h"
#include "platform/message_service.h"
#include "skeleton/xml_skelton.h"
#include "tests/support/temp_dir.h"

namespace {

using generator::content_placeholders;
using generator::Filling;
using generator::PageTemplate;

// Drops each message it is given, so what a load or a pass has to say does not mix with the test
// output.
class Silent final : public platform::MessageService {
 public:
  void show(const std::string&) override {}
};

// The expected bytes of a saved tree: its text turned into the system code page, then one CRLF.
// The pages and the index made without the tree have to end in that CRLF too, since their bytes
// are compared with this as a whole.
std::string saved_bytes(const dom::Node& top) { return platform::to_system_code_page(top.xml()) + "\r\n"; }

// What a page does to its placeholders: fill one with a text, or put links.
struct Fill {
  // An index into content_placeholders, not a name: page_on_tree looks up the row there, and the
  // template's page is given the same number.
  std::size_t placeholder;
  std::string text;
};
using Links = std::vector<std::string>;
using Step = std::variant<Fill, Links>;

// Positions in content_placeholders, so they have to follow the order of that table. If its rows
// moved, page_on_tree would put "sort" at another placeholder than the pass does, which is given
// its texts under child names.
constexpr std::size_t title = 0, arguments = 1, description = 2, file = 3;

// Steps that every page of a run may take, in the order the pass takes them.
const std::vector<std::vector<Step>> step_lists = {
    {Fill{title, "sort"}, Fill{arguments, "a & b <c> \"d\""}, Fill{description, "行1\r\n行2\t−～①"},
     Fill{file, "src/sort.c"}, Links{"merge", "a002.html", "nowhere", "", "x&y", "a<\"3\">.html"}},
    {Links{}},
    {Fill{title, ""}, Fill{description, ""}, Links{"", "a001.html"}},
    {Fill{arguments, "first"}, Fill{arguments, "second"}, Fill{title, "t"}, Fill{title, "u"}, Links{"only", "a001.html"}},
    {Fill{file, "]]> &amp; \xc2\x85"}, Links{}},
};

// Keeps one skeleton loaded from a file and builds the expected pages from it. The loaded tree is
// handed out as const and copied for each page, so one object serves a whole run of step lists.
class SkeletonOnDisk {
 public:
  explicit SkeletonOnDisk(const std::string& markup) {
    dir_.write("skeleton.xml", markup);
    // EXPECT and not ASSERT, because ASSERT returns from the function and cannot stand in a
    // constructor. A failed load is reported with its markup and the test goes on.
    EXPECT_TRUE(loaded_.load(dir_.file("skeleton.xml"))) << markup;
  }
  const skeleton::xml_skelton& loaded() const { return loaded_; }

  // The page built on a copy of the tree, as a pass without a template
  // builds it.
  std::string page_on_tree(const std::vector<Step>& steps) const {
    skeleton::xml_skelton page(silent_);
    // Each call starts from a new copy, so a placeholder replaced by one step list is there again
    // for the next.
    page.load_copy_of(loaded_);
    for (const Step& step : steps) {
      if (const Fill* fill = std::get_if<Fill>(&step)) {
        const auto& placeholder = content_placeholders[fill->placeholder];
        // The row of the table decides the form: pre_element puts a "pre" element with the text in
        // the placeholder's place, and any other filling goes through replace_emptag_to_text.
        if (placeholder.filling == Filling::pre_element)
          page.replace_element(placeholder.name, "pre", fill->text);
        else
          page.replace_emptag_to_text(placeholder.name, fill->text);
      } else {
        page.add_links(std::get<Links>(step));
      }
    }
    return saved_bytes(*page.getTop());
  }

 private:
  testing_support::TempDir dir_;
  // Mutable, so that the const page_on_tree can hand it to the pages it builds. It has to stay
  // declared before loaded_, which is constructed with it.
  mutable Silent silent_;
  skeleton::xml_skelton loaded_{silent_};
};

struct SkeletonCase {
  // Becomes the end of the test's name, so it has to be unique in its list and made of letters,
  // digits and underscores.
  const char* name;
  const char* markup;
  // Whether PageTemplate::of takes the skeleton. The second test derives from it the path that the
  // pass must report.
  bool has_template;
};

class PageTemplateTest : public testing::TestWithParam<SkeletonCase> {};

TEST_P(PageTemplateTest, GivesThePageOfTheTreeOrLeavesItToTheTree) {
  const SkeletonOnDisk skeleton(GetParam().markup);
  const std::optional<PageTemplate> pattern = PageTemplate::of(*skeleton.loaded().getDoc());
  // For a refused skeleton the test ends just after this check. Its pages are compared in
  // PassWritesThePageOfTheTree, where the pass makes them from tree copies.
  ASSERT_EQ(pattern.has_value(), GetParam().has_template);
  if (!pattern) return;
  for (const auto& steps : step_lists) {
    // Each list gets a new Page on the one pattern, so a page that altered the pattern would show
    // as wrong bytes in a later list.
    PageTemplate::Page page(*pattern);
    for (const Step& step : steps) {
      if (const Fill* fill = std::get_if<Fill>(&step))
        page.fill(fill->placeholder, fill->text);
      else
        page.add_links(std::get<Links>(step));
    }
    EXPECT_EQ(page.bytes(), skeleton.page_on_tree(steps)) << "steps #" << (&steps - step_lists.data());
  }
}

// Through a whole pass, with or without a template.
TEST_P(PageTemplateTest, PassWritesThePageOfTheTree) {
  const SkeletonOnDisk skeleton(GetParam().markup);
  generator::EntryRecord entry(3);
  entry.add_child("title", "sort", 4, true);
  entry.add_child("arguments", "a & b", 5, false);
  entry.add_child("description", "説明", 6, false);
  entry.add_child("file", "f.c", 7, false);
  entry.add_child("seealso", "sort", 8, false);
  // No entry has this title, so the steps below expect it with an empty target. "sort" is the
  // title of the entry itself, so there the page links to its own file, a001.html.
  entry.add_child("seealso", "nothing", 9, false);
  const std::vector<generator::EntryRecord> entries{entry};
  const std::vector<std::string> filenames{"a001.html"};
  testing_support::TempDir out;
  Silent silent;
  generator::PagePass pass(silent, skeleton.loaded(), generator::TitleIndex(entries, filenames));
  // The bytes alone would not tell which way the pass went, because both ways have to give the
  // same page.
  EXPECT_EQ(pass.path(), GetParam().has_template ? generator::PagePath::cut_skeleton : generator::PagePath::tree_copies);
  pass.write_pages(entries, filenames, out.dir(), {});

  const std::vector<Step> steps{Fill{title, "sort"}, Fill{arguments, "a & b"}, Fill{description, "説明"},
                                Fill{file, "f.c"}, Links{"sort", "a001.html", "nothing", ""}};
  EXPECT_EQ(platform::read_input_file(out.file("a001.html")), skeleton.page_on_tree(steps));
}

// The refused skeletons have a placeholder inside another or inside itself, in a "br", or as the
// root. One that merely occurs twice side by side is taken, as is a skeleton with none. The last
// case holds processing instructions and a comment that look like marks of a cut, and they have to
// come out as they went in.
INSTANTIATE_TEST_SUITE_P(
    Generator, PageTemplateTest,
    testing::Values(
        SkeletonCase{"example",
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<html><head><meta http-equiv=\"Content-Type\" "
                     "content=\"text/html; charset=Shift_JIS\"/><title>リファレンス</title></head>\n<body>\n"
                     "<h1><mokuji/></h1>\n<h2>引数</h2><rarguments/>\n<h2>説明</h2><rdescription/>\n"
                     "<h2>ファイル</h2><rfile/>\n<p>関連項目: <link/></p>\n<p><a href=\"index.html\">目次へ</a></p>\n"
                     "</body></html>",
                     true},
        SkeletonCase{"placeholders_with_content_and_attributes",
                     "<html><body><h1 class=\"t\">x<mokuji id=\"m\">old <b>text</b></mokuji>y</h1>"
                     "<div><rfile a=\"&#9;\"/></div><p><link>see</link></p><!-- c --><?pi d?><![CDATA[<&>]]></body></html>",
                     true},
        SkeletonCase{"some_placeholders_missing", "<html><body><p><link/></p></body></html>", true},
        SkeletonCase{"no_placeholder", "<html><body>&amp; plain</body></html>", true},
        SkeletonCase{"placeholder_twice_stays",
                     "<html><body><mokuji/><p><mokuji/></p><rarguments/><link/><link/></body></html>", true},
        SkeletonCase{"link_alone_in_its_element", "<html><body><p><link/></p><span><rfile/></span></body></html>", true},
        SkeletonCase{"placeholder_in_another", "<html><body><rdescription><mokuji/></rdescription></body></html>",
                     false},
        // Which "link" a page finds depends on whether it filled "rfile".
        SkeletonCase{"repeated_one_inside_another", "<html><body><rfile><link/></rfile><p><link/></p></body></html>",
                     false},
        SkeletonCase{"repeated_inside_itself", "<html><body><p><link><link/></link></p><mokuji/></body></html>",
                     false},
        SkeletonCase{"placeholder_in_a_void_element", "<html><body><br><link/></br></body></html>", false},
        SkeletonCase{"placeholder_as_root", "<rfile><link/></rfile>", false},
        SkeletonCase{"markup_like_a_cut",
                     "<html><body><!--<?folianth-hole 0?>--><?folianth-hole 1?><mokuji/><p>&lt;link/&gt;<link/></p>"
                     "</body></html>",
                     true}),
    [](const auto& info) { return std::string(info.param.name); });

struct IndexCase {
  const char* name;
  const char* markup;
};

class IndexPageTest : public testing::TestWithParam<IndexCase> {};

TEST_P(IndexPageTest, GivesTheIndexOfTheTree) {
  // Targets and texts with quotes, markup characters, nothing at all, and characters outside
  // ASCII, so that escaping and code page conversion are both compared.
  const std::vector<std::pair<std::string, std::string>> links = {
      {"a001.html", "sort"}, {"a002.html", "a & <b> \"c\""}, {"a003.html", ""}, {"a0\"4.html", "−～"}};
  // Past some thousands of links the page is converted in pieces.
  for (std::size_t count : {std::size_t{0}, links.size(), std::size_t{5000}}) {
    // The tree is loaded anew for each count, since the loop below appends the links to it.
    Silent silent;
    testing_support::TempDir dir;
    dir.write("index.xml", GetParam().markup);
    skeleton::xml_skelton tree(silent);
    ASSERT_TRUE(tree.load(dir.file("index.xml")));
    const dom::DocumentPtr doc = tree.getDoc();
    const dom::NodePtr blockquote = dom::single_element_named(*doc, "BLOCKQUOTE");
    ASSERT_TRUE(blockquote);
    // Made before the loop appends to the same tree. Made after it, the page would start from a
    // blockquote that already holds the links and then add them again.
    std::optional<generator::IndexPage> page(std::in_place, *blockquote);
    for (std::size_t i = 0; i < count; ++i) {
      // Goes round the four links: 5000 links take each of them 1250 times.
      const auto& [target, text] = links[i % links.size()];
      page->add_link(target, text);
      // The same link by hand: an "a" with its "href" and text, then a "br", both after whatever
      // the blockquote held before.
      dom::NodePtr anchor = doc->createElement("a");
      dom::set_attribute(doc, anchor, "href", target);
      anchor->setText(text);
      blockquote->appendChild(anchor);
      blockquote->appendChild(doc->createElement("br"));
    }
    const std::string saved = saved_bytes(*doc->documentElement());
    EXPECT_EQ(page->bytes(), saved) << count << " links";
    // Has to come last, as it may use the page up. The call above works on the page as it stands
    // and has to leave it whole for this one.
    EXPECT_EQ(std::move(*page).bytes(), saved) << count << " links, taken";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Generator, IndexPageTest,
    testing::Values(IndexCase{"empty", "<html><body><BLOCKQUOTE/></body></html>"},
                    IndexCase{"with_content", "<html><body><BLOCKQUOTE>前文<br/><b>x</b></BLOCKQUOTE><p/></body></html>"},
                    IndexCase{"as_root", "<BLOCKQUOTE><p>目次</p></BLOCKQUOTE>"},
                    IndexCase{"markup_like_a_cut",
                              "<html><body><!--</BLOCKQUOTE>--><BLOCKQUOTE><?folianth-links?>&lt;/BLOCKQUOTE&gt;"
                              "</BLOCKQUOTE><?folianth-links?></body></html>"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
