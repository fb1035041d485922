// What the generator window shows when a run fails: one box, whose first
// line is the text the generator has always shown and whose last line gives
// the place and the cause; and the output directory as it was.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include "app/directory_list_box.h"
#include "app/form2.h"
#include "app/qt_message_service.h"
#include "dom/document.h"
#include "generator/run/module1.h"
#include "platform/debug_trace.h"
#include "platform/message_service.h"
#include "tests/app/gui_thread.h"
#include "tests/app/message_box_watcher.h"
#include "tests/app/qstring_printer.h"
#include "tests/support/manual_input.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Keeps each message the window hands to its boxes, taken on the interface
// thread as the program's boxes are.
class RecordedBoxes final : public platform::MessageService {
 public:
  // The call blocks until the interface thread has stored the text, so capturing `text` by
  // reference is sound and the window code and the checks read `texts` without a lock.
  void show(const std::string& text) override {
    app_testing::on_gui_thread([&] { texts.push_back(text); });
  }
  std::vector<std::string> texts;
};

// The directory boxes are given paths as the platform writes them: on Windows "C:/a/b" becomes
// "C:\a\b", elsewhere the text stays as it is.
QString native(const fs::path& path) { return QDir::toNativeSeparators(QString::fromStdString(path.string())); }

// The parser's reason for `bytes`, as the document layer gives it.
dom::ParseError parse_error_of(const testing_support::TempDir& dir, const std::string& bytes) {
  // The bytes go through a file and load(), so the error is one for a document read from disk.
  // `dir` is a scratch directory, apart from the input and output of the run.
  dir.write("parsed.xml", bytes);
  auto doc = dom::Document::create();
  // EXPECT, not ASSERT: an ASSERT returns without a value and does not compile in a function that
  // returns one.
  EXPECT_FALSE(doc->load(dir.file("parsed.xml")));
  return doc->parseError();
}

// Trims line feeds and spaces at the end only, so "bad tag \n" gives "bad tag"; breaks inside the
// reason stay. The empty check comes first because back() needs a character.
std::string one_line(std::string reason) {
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' ')) reason.pop_back();
  return reason;
}

// A marker rather than an empty string, since an empty string is a file of no bytes. No row may
// use this one byte as real content.
const std::string not_given = "\x01";

// One row of the table. `name` becomes part of the test's name, so it must be unique and made of
// letters, digits and underscores.
struct BoxCase {
  std::string name;
  std::string file;   // the input file the case writes or leaves out
  std::string bytes;  // not_given: the file is not there
  // The box: "{in}" the input directory; "{code}", "{line}", "{pos}",
  // "{reason}" the parser's error for `bytes`, "{reason_line}" that reason
  // on one line.
  std::string box;
};

void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

// The module and the form go on using the services handed to them, so `boxes` and `trace` are
// declared first: they are built before their users and destroyed after them.
class RunBoxTest : public ::testing::TestWithParam<BoxCase> {
 protected:
  RecordedBoxes boxes;
  platform::RecordedTrace trace;
  generator::Module1 module{boxes, trace};
  app::Form2 form{module, boxes, trace};
};

TEST_P(RunBoxTest, OneBoxWithTheKnownTextThenPlaceAndCause) {
  const BoxCase& c = GetParam();
  // The input directory comes with usable skeletons but no doc1.xml, so a case has to spoil just
  // one file.
  testing_support::InputDir in;
  testing_support::TempDir out, scratch;
  // A good entry list is written first and then perhaps removed or overwritten by the case. That
  // leaves the case's file as the only one at fault.
  in.write("doc1.xml", "<list>\n<e><title>t</title></e>\n</list>\n");
  if (c.bytes == not_given) fs::remove(in.path() / c.file);
  else in.write(c.file, c.bytes);
  // Stands for the page of an earlier run; a failed run must neither replace nor remove it.
  out.write("index.html", "old\r\n");

  std::string box = testing_support::with_dirs(c.box, in.dir());
  // The open "{reason" matches both "{reason}" and "{reason_line}". Rows without either, such as
  // the comment among the entries, hold well-formed XML, and parse_error_of would fail the test on
  // them.
  if (c.bytes != not_given && c.box.find("{reason") != std::string::npos) {
    const dom::ParseError error = parse_error_of(scratch, c.bytes);
    box = testing_support::replaced(box, "{code}", std::to_string(error.errorCode));
    box = testing_support::replaced(box, "{line}", std::to_string(error.line));
    box = testing_support::replaced(box, "{pos}", std::to_string(error.linepos));
    box = testing_support::replaced(box, "{reason_line}", one_line(error.reason));
    box = testing_support::replaced(box, "{reason}", error.reason);
  }
  form.findChild<app::DirectoryListBox*>(QStringLiteral("Dir1"))->set_path(native(in.path()));
  form.findChild<app::DirectoryListBox*>(QStringLiteral("Dir2"))->set_path(native(out.path()));

  // The checks below need the run to be over when click() returns; nothing here waits for it.
  form.findChild<QPushButton*>(QStringLiteral("Run"))->click();

  // Comparing the whole vector also catches a second box, or none.
  EXPECT_EQ(boxes.texts, std::vector<std::string>{box});
  EXPECT_TRUE(form.findChild<QLabel*>(QStringLiteral("Label3"))->text().isEmpty());
  // Any file the run began and left behind would show up here. With one name expected, the order
  // of the iteration does not matter.
  std::vector<std::string> left;
  for (const auto& item : fs::directory_iterator(out.path())) left.push_back(item.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"index.html"});
  EXPECT_EQ(out.read("index.html"), "old\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Table, RunBoxTest,
    ::testing::Values(
        BoxCase{"entry_list_missing", "doc1.xml", not_given,
                "can't open {in}doc1.xml\r{in}doc1.xml: そのようなファイルやディレクトリはありません"},
        BoxCase{"entry_list_malformed", "doc1.xml", "<list>\n<e><title>t</e>\n</list>",
                "can't open {in}doc1.xml\r{in}doc1.xml:{line}:{pos}: {reason_line}"},
        BoxCase{"entry_list_holds_a_comment", "doc1.xml", "<list>\n<e><title>t</title></e>\n<!-- c -->\n</list>",
                "2 番目の項目が要素ではなくコメントです\r{in}doc1.xml:3"},
        BoxCase{"index_skeleton_missing", "index-skel.xml", not_given,
                "index-skel.xmlのロードに失敗しました \rcannot open \"{in}index-skel.xml\": そのようなファイルやディレクトリはありません\r"
                "line: 0pos: 0\r{in}index-skel.xml: そのようなファイルやディレクトリはありません"},
        BoxCase{"index_skeleton_malformed", "index-skel.xml", "<html><body><BLOCKQUOTE/>\n<p></body></html>",
                "index-skel.xmlのロードに失敗しました \r{reason}\rline: {line}pos: {pos}\r"
                "{in}index-skel.xml:{line}:{pos}: {reason_line}"},
        BoxCase{"index_skeleton_without_blockquote", "index-skel.xml", "<html><body/></html>",
                "index-skel.xml には BLOCKQUOTE 要素がちょうど 1 個必要ですが、0 個見つかりました\r"
                "{in}index-skel.xml:1"},
        BoxCase{"content_skeleton_missing", "cont-skel2.xml", not_given,
                "{in}cont-skel2.xmlのロードに失敗しました 1549\r{in}cont-skel2.xml: そのようなファイルやディレクトリはありません"},
        BoxCase{"content_skeleton_malformed", "cont-skel2.xml", "<html>\n<body><mokuji/></html>",
                "{in}cont-skel2.xmlのロードに失敗しました {code}\r{in}cont-skel2.xml:{line}:{pos}: {reason_line}"},
        BoxCase{"content_placeholder_in_a_script", "cont-skel2.xml",
                "<html><body>\n<SCRIPT>var t = \"<mokuji/>\";</SCRIPT><p><link/></p></body></html>",
                "プレースホルダー <mokuji> が <SCRIPT> 要素の中にあります: script と style の中では項目リストのテキストが"
                "そのままスクリプトやスタイルになるので、このスケルトンは使えません\r{in}cont-skel2.xml:2"}),
    [](const ::testing::TestParamInfo<BoxCase>& info) { return info.param.name; });

// The real box: its lines as the user reads them.
TEST(RunBoxOnScreen, AFailedRunShowsOneBoxOfTwoLines) {
  app::QtMessageService service;
  platform::RecordedTrace trace;
  generator::Module1 module{service, trace};
  app::Form2 form{module, service, trace};
  // Nothing is written here, so the run fails on the missing doc1.xml.
  testing_support::InputDir in;
  testing_support::TempDir out;
  form.findChild<app::DirectoryListBox*>(QStringLiteral("Dir1"))->set_path(native(in.path()));
  form.findChild<app::DirectoryListBox*>(QStringLiteral("Dir2"))->set_path(native(out.path()));
  // Has to exist before the click: the modal box holds click() until OK is pressed, and only the
  // watcher's timer, running in the box's own event loop, presses it.
  app_testing::MessageBoxWatcher watcher;

  form.findChild<QPushButton*>(QStringLiteral("Run"))->click();

  ASSERT_TRUE(watcher.seen.shown);
  // The message parts its two lines with \r, which the box shows as a line feed.
  EXPECT_EQ(watcher.seen.text, QString::fromStdString("can't open " + in.file("doc1.xml") + "\n" +
                                                      in.file("doc1.xml") + ": そのようなファイルやディレクトリはありません"));
  EXPECT_EQ(watcher.seen.title, QStringLiteral("Folianth"));
}

}  // namespace
