// The test bench window: its buttons, how it shows an action's error, and
// "Process" after a run of the generator window.

#include "app/form1.h"

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "app/command_button.h"
#include "app/directory_list_box.h"
#include "app/form2.h"
#include "app/qt_message_service.h"
#include "bench/bench_actions.h"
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

// The bench reads and writes its sample files in the current directory:
// each test runs in a fresh one.
class Form1Test : public ::testing::Test {
 protected:
  void SetUp() override { fs::current_path(samples.path()); }
  void TearDown() override { fs::current_path(previous); }

  QPushButton* button(const char* name) {
    auto* found = form.findChild<QPushButton*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }

  void show_active() {
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  }

  fs::path previous = fs::current_path();
  testing_support::TempDir samples;
  platform::RecordedMessages messages;
  platform::RecordedTrace trace;
  generator::Module1 module{messages, trace};
  app::Form1 form{module, messages, trace};
};

TEST_F(Form1Test, ButtonsStandAtTheirPlacesInTabOrder) {
  struct Row {
    const char* name;
    const char* caption;
    QRect place;  // pixels: twips / 15
  };
  const Row rows[] = {
      {"Command1", "Command1", {160, 24, 41, 33}},   {"Command2", "Command2", {120, 80, 41, 25}},
      {"Command3", "Command3", {224, 80, 33, 25}},   {"loadXML", "loadXML", {24, 144, 57, 33}},
      {"Process", "Process", {104, 144, 57, 33}},    {"LoadXSL", "loadXSL", {24, 216, 57, 33}},
      {"applyTest", "apply test", {192, 216, 105, 33}},
  };
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Form1"));
  EXPECT_EQ(form.size(), QSize(312, 361));
  EXPECT_EQ(form.minimumSize(), QSize(312, 361));
  EXPECT_GT(form.maximumSize().width(), 312);

  form.show();
  QApplication::setActiveWindow(&form);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    QPushButton* b = button(row.name);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->text(), QString::fromLatin1(row.caption));
    EXPECT_EQ(b->geometry(), row.place);
    EXPECT_EQ(QApplication::focusWidget(), b);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  EXPECT_EQ(QApplication::focusWidget(), button("Command1"));
}

TEST_F(Form1Test, AnActionsErrorIsShownAndTheWindowGoesOn) {
  const struct {
    const char* button;
    std::string named;  // what the message must name
  } cases[] = {
      {"Command1", "doc1sj.xml"},
      {"loadXML", "doc2sj.xml"},
      {"applyTest", bench::template_stylesheet_path},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    messages.texts.clear();
    button(c.button)->click();
    ASSERT_FALSE(messages.texts.empty());
    EXPECT_NE(messages.texts.back().find(c.named), std::string::npos) << messages.texts.back();
  }
}

// The box says what failed in Japanese, as the rest of the window does,
// and gives the place and the cause on a line of its own.
TEST_F(Form1Test, AnActionsBoxGivesThePlaceAndTheCauseOnALineOfItsOwn) {
  const struct {
    const char* button;
    const char* sample_bytes;  // of doc1sj.xml, or none
    std::string box;
  } cases[] = {
      {"Command1", nullptr, "開けません\rdoc1sj.xml: そのようなファイルやディレクトリはありません"},
      {"Command1", "<l>\n</l>", "ルート要素 <l> に子ノードがありません\rdoc1sj.xml:1"},
      // The document of the case before: a message of no file.
      {"Process", nullptr,
       "生成ウィンドウでまだ「実行」していないので、入力と出力のディレクトリがありません: Process は何も書き込みません"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box);
    messages.texts.clear();
    fs::remove(samples.path() / "doc1sj.xml");
    if (c.sample_bytes) samples.write("doc1sj.xml", c.sample_bytes);
    button(c.button)->click();
    EXPECT_EQ(messages.texts, std::vector<std::string>{c.box});
  }
}

TEST_F(Form1Test, LoadXSLDoesNothing) {
  button("LoadXSL")->click();
  EXPECT_TRUE(messages.texts.empty());
  EXPECT_TRUE(trace.lines.empty());
  EXPECT_TRUE(fs::is_empty(samples.path()));
}

// "Process" works on the generator window's module: the directories of the
// last run there decide where the bench's entry list is written.
TEST_F(Form1Test, ProcessUsesTheDirectoriesOfTheGeneratorWindowsLastRun) {
  testing_support::TempDir in;
  testing_support::TempDir out;
  in.write("doc1.xml", "<manual><entry><title>car</title></entry></manual>");
  in.write("index-skel.xml", testing_support::index_skeleton);
  in.write("cont-skel2.xml", "<html><body><mokuji/></body></html>");
  samples.write("doc2sj.xml", "<manual><entry><title>cons</title></entry><entry><title>list</title></entry></manual>\r\n");

  app::Form2 generator_window(module, messages, trace);
  generator_window.findChild<app::DirectoryListBox*>("Dir1")->set_path(QString::fromStdString(in.path().string()));
  generator_window.findChild<app::DirectoryListBox*>("Dir2")->set_path(QString::fromStdString(out.path().string()));
  generator_window.findChild<QPushButton*>("Run")->click();
  ASSERT_TRUE(out.exists("a001.html"));
  ASSERT_FALSE(out.exists("a002.html"));

  button("loadXML")->click();
  button("Process")->click();

  EXPECT_TRUE(messages.texts.empty()) << messages.texts.front();
  EXPECT_TRUE(out.exists("a002.html"));
  EXPECT_NE(out.read("index.html").find("list"), std::string::npos);
}

// "Process" works as a run of the generator window does: busy cursor, the
// windows painted and their input dropped, so that the generator window
// cannot start a run on the same module meanwhile.
TEST_F(Form1Test, ProcessKeepsTheOtherWindowFromRunningMeanwhile) {
  testing_support::TempDir in;
  testing_support::TempDir out;
  in.write("doc1.xml", "<manual><entry><title>car</title></entry></manual>");
  in.write("index-skel.xml", "<html><body><BLOCKQUOTE/></body></html>");
  in.write("cont-skel2.xml", "<html><body><mokuji/></body></html>");
  samples.write("doc2sj.xml", "<manual><entry><title>cons</title></entry></manual>\r\n");
  app::Form2 generator_window(module, messages, trace);
  generator_window.findChild<app::DirectoryListBox*>("Dir1")->set_path(QString::fromStdString(in.path().string()));
  generator_window.findChild<app::DirectoryListBox*>("Dir2")->set_path(QString::fromStdString(out.path().string()));
  generator_window.findChild<QPushButton*>("Run")->click();
  generator_window.show();
  show_active();
  button("loadXML")->click();

  std::atomic<int> passes{0};
  bool acted = false;
  std::optional<Qt::CursorShape> cursor;
  module.on_pages_written_probe = [&](std::size_t written, std::size_t total) {
    if (written == total) ++passes;
    if (acted) return;
    acted = true;
    app_testing::on_gui_thread([&] {
      if (const QCursor* shown = QApplication::overrideCursor()) cursor = shown->shape();
      QTest::mouseClick(generator_window.findChild<QPushButton*>("Run"), Qt::LeftButton);
    });
  };
  QTest::mouseClick(button("Process"), Qt::LeftButton);
  QCoreApplication::processEvents();
  module.on_pages_written_probe = nullptr;

  EXPECT_EQ(passes, 1);
  EXPECT_EQ(cursor, Qt::WaitCursor);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(messages.texts.empty()) << messages.texts.front();
  EXPECT_NE(out.read("index.html").find("cons"), std::string::npos);
}

TEST_F(Form1Test, EnterAndSpaceOnAFocusedButtonPressIt) {
  show_active();
  for (app::CommandButton* b : form.findChildren<app::CommandButton*>()) {
    SCOPED_TRACE(b->objectName().toStdString());
    QSignalSpy presses(b, &QPushButton::clicked);
    b->setFocus();
    QTest::keyClick(b, Qt::Key_Return);
    QTest::keyClick(b, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(b, Qt::Key_Space);
    EXPECT_EQ(presses.count(), 3);
  }
}

TEST_F(Form1Test, CaptionsAreWholeInOneFont) {
  const QList<app::CommandButton*> buttons = form.findChildren<app::CommandButton*>();
  ASSERT_EQ(buttons.size(), 7);
  const QFont font = buttons.front()->font();
  const QFontMetricsF metrics(font);
  for (const app::CommandButton* b : buttons) {
    SCOPED_TRACE(b->objectName().toStdString());
    EXPECT_EQ(b->font(), font);
    const QRect room = b->caption_rect();
    EXPECT_LE(metrics.horizontalAdvance(b->text()), room.width());
    EXPECT_LE(metrics.height(), room.height());
  }
  // Small, as the buttons are, but not below what can still be read.
  EXPECT_GE(QFontInfo(font).pixelSize(), 7);
}

// Until the generator window has run there is no directory to work in; the
// bench's document is there, and so are skeletons in the current directory.
TEST_F(Form1Test, ProcessBeforeAnyRunOfTheGeneratorWindowRefusesAndWritesNothing) {
  samples.write("doc2sj.xml", "<manual><entry><title>cons</title></entry></manual>\r\n");
  samples.write("index-skel.xml", "<html><body><BLOCKQUOTE/></body></html>");
  samples.write("cont-skel2.xml", "<html><body><mokuji/></body></html>");
  button("loadXML")->click();

  button("Process")->click();

  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_NE(messages.texts[0].find("「実行」"), std::string::npos) << messages.texts[0];
  EXPECT_FALSE(samples.exists("index.html"));
  EXPECT_FALSE(samples.exists("a001.html"));
}

// Without a window manager a click does not make the bench the active
// window: its boxes must still come up over it.
TEST(Form1MessageBoxes, ComeUpOverTheTestBenchNotTheGeneratorWindow) {
  app::QtMessageService messages;
  platform::RecordedTrace trace;
  generator::Module1 module{messages, trace};
  app::Form2 generator_window(module, messages, trace);
  app::Form1 bench(module, messages, trace);
  bench.show();
  generator_window.show();
  QApplication::setActiveWindow(&generator_window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&generator_window));
  app_testing::MessageBoxWatcher watcher;

  // Command3 before any document: an error from the bench's action.
  QTest::mouseClick(bench.findChild<QPushButton*>("Command3"), Qt::LeftButton);

  ASSERT_TRUE(watcher.seen.shown);
  EXPECT_EQ(watcher.seen.parent, &bench);
}

}  // namespace
