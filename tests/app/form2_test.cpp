// The generator window: its controls, drives and directory lists, and a run
// from the press of Run to the status label.

#include "app/form2.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStorageInfo>
#include <QTest>
#include <gtest/gtest.h>

#include "app/directory_list_box.h"
#include "app/drive_list_box.h"
#include "app/form1.h"
#include "generator/module1.h"
#include "platform/debug_trace.h"
#include "platform/message_service.h"
#include "tests/app/qstring_printer.h"
#include "tests/support/manual_input.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

QString native(const fs::path& path) { return QDir::toNativeSeparators(QString::fromStdString(path.string())); }

// Keeps each message with the cursor it was shown under.
class MessagesWithCursor final : public platform::MessageService {
 public:
  void show(const std::string& text) override {
    texts.push_back(text);
    const QCursor* cursor = QApplication::overrideCursor();
    cursors.push_back(cursor ? std::optional(cursor->shape()) : std::nullopt);
  }
  std::vector<std::string> texts;
  std::vector<std::optional<Qt::CursorShape>> cursors;
};

class Form2Test : public ::testing::Test {
 protected:
  template <typename T>
  T* control(const char* name) {
    T* found = form.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }

  void show_active() {
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  }

  MessagesWithCursor messages;
  platform::RecordedTrace trace;
  generator::Module1 module{messages, trace};
  app::Form2 form{module, messages, trace};
};

TEST_F(Form2Test, ControlsStandAtTheirPlacesWithTheirCaptions) {
  struct Row {
    const char* name;
    QString caption;  // for labels and the button
    QRect place;      // pixels: twips / 15
  };
  const Row rows[] = {
      {"Label1", QStringLiteral("入力ディレクトリ"), {16, 16, 97, 17}},
      {"Label2", QStringLiteral("出力ディレクトリ"), {232, 16, 113, 17}},
      {"Drive1", {}, {8, 40, 185, 20}},
      {"Drive2", {}, {216, 40, 193, 20}},
      {"Dir1", {}, {8, 64, 185, 146}},
      {"Dir2", {}, {216, 64, 193, 146}},
      {"Run", QStringLiteral("実行"), {112, 224, 65, 25}},
      {"Label3", QString(), {224, 232, 105, 17}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    QWidget* widget = control<QWidget>(row.name);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->geometry(), row.place);
    if (auto* label = qobject_cast<QLabel*>(widget)) {
      EXPECT_EQ(label->text(), row.caption);
    } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
      EXPECT_EQ(button->text(), row.caption);
    }
  }
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Folianth"));
  EXPECT_EQ(form.size(), QSize(430, 262));
  EXPECT_EQ(form.findChild<QMenuBar*>(), nullptr);
  EXPECT_LT(form.minimumSize().width(), 430);
  EXPECT_GT(form.maximumSize().width(), 430);
}

TEST_F(Form2Test, RunHasTheFocusAndTabGoesThroughDir1Dir2Drive1Drive2) {
  show_active();
  const char* order[] = {"Run", "Dir1", "Dir2", "Drive1", "Drive2", "Run"};
  for (const char* name : order) {
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(name));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
}

TEST_F(Form2Test, BothColumnsStartOnTheCurrentDirectoryAndItsVolume) {
  const QString root = QStorageInfo(QDir::currentPath()).rootPath();
  for (const char* column : {"1", "2"}) {
    SCOPED_TRACE(column);
    auto* drive = control<app::DriveListBox>(("Drive" + std::string(column)).c_str());
    auto* dir = control<app::DirectoryListBox>(("Dir" + std::string(column)).c_str());
    ASSERT_TRUE(drive && dir);
    EXPECT_EQ(drive->drive(), root);
    EXPECT_EQ(dir->path(), QDir::toNativeSeparators(QDir::currentPath()));
  }
  EXPECT_TRUE(control<QLabel>("Label3")->text().isEmpty());
}

TEST_F(Form2Test, ADriveChangeMovesOnlyItsOwnDirectoryList) {
  testing_support::TempDir volume;
  const QString start = QDir::toNativeSeparators(QDir::currentPath());
  const struct {
    const char* drive;
    const char* moved;
    const char* kept;
  } columns[] = {{"Drive1", "Dir1", "Dir2"}, {"Drive2", "Dir2", "Dir1"}};
  for (const auto& column : columns) {
    SCOPED_TRACE(column.drive);
    auto* drive = control<QComboBox>(column.drive);
    ASSERT_NE(drive, nullptr);
    // A volume whose root is the temporary directory.
    drive->addItem(QStringLiteral("test volume"), QString::fromStdString(volume.path().string()));
    drive->setCurrentIndex(drive->count() - 1);

    EXPECT_EQ(control<app::DirectoryListBox>(column.moved)->path(), native(volume.path()));
    EXPECT_EQ(control<app::DirectoryListBox>(column.kept)->path(), start);
    control<app::DirectoryListBox>(column.moved)->set_path(start);
  }
  EXPECT_TRUE(messages.texts.empty());
}

TEST_F(Form2Test, AVolumeThatCannotBeReadIsReportedAndTheListStays) {
  testing_support::TempDir volume;
  const fs::path gone = volume.path() / "unplugged";
  auto* drive = control<QComboBox>("Drive1");
  drive->addItem(QStringLiteral("unplugged"), QString::fromStdString(gone.string()));
  drive->setCurrentIndex(drive->count() - 1);

  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_NE(messages.texts[0].find(gone.string()), std::string::npos) << messages.texts[0];
  EXPECT_EQ(control<app::DirectoryListBox>("Dir1")->path(), QDir::toNativeSeparators(QDir::currentPath()));
}

class Form2RunTest : public Form2Test {
 protected:
  void SetUp() override {
    in.write("doc1.xml",
             "<?xml version=\"1.0\"?>\n"
             "<manual><entry><title>car</title><description>first</description></entry>"
             "<entry><title>cdr</title><seealso>car</seealso></entry></manual>\n");
    in.write("index-skel.xml", testing_support::index_skeleton);
    in.write("cont-skel2.xml",
             "<html><body><h1><mokuji/></h1><rdescription/><p><link/></p></body></html>\n");
    control<app::DirectoryListBox>("Dir1")->set_path(native(in.path()));
    control<app::DirectoryListBox>("Dir2")->set_path(native(out.path()));
  }

  void press_run() { control<QPushButton>("Run")->click(); }
  QString status() { return control<QLabel>("Label3")->text(); }

  testing_support::TempDir in;
  testing_support::TempDir out;
};

TEST_F(Form2RunTest, ARunThatWritesItsFilesReadsDone) {
  press_run();

  EXPECT_TRUE(messages.texts.empty()) << messages.texts.front();
  EXPECT_EQ(status(), QStringLiteral("完了"));
  for (const char* written : {"index.html", "a001.html", "a002.html"}) EXPECT_TRUE(out.exists(written)) << written;
  EXPECT_EQ(module.in_dir, in.dir());
  EXPECT_EQ(module.out_dir, out.dir());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(Form2RunTest, AMissingEntryListIsShownAfterTheBusyCursorAndClearsDone) {
  press_run();
  ASSERT_EQ(status(), QStringLiteral("完了"));
  fs::remove(in.path() / "doc1.xml");
  fs::remove(out.path() / "index.html");

  press_run();

  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_EQ(messages.texts[0], "can't open " + in.file("doc1.xml"));
  EXPECT_EQ(messages.cursors[0], std::nullopt);
  EXPECT_TRUE(status().isEmpty());
  EXPECT_FALSE(out.exists("index.html"));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(Form2RunTest, AnIndexSkeletonWithoutItsBlockquoteIsReportedDuringTheRunAndWritesNothing) {
  in.write("index-skel.xml", "<html><body><blockquote/></body></html>\n");

  press_run();

  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_EQ(messages.cursors[0], Qt::WaitCursor);
  EXPECT_TRUE(status().isEmpty());
  EXPECT_FALSE(out.exists("index.html"));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(Form2Test, CtrlShiftTOpensOneTestBenchWindow) {
  show_active();
  auto bench_windows = [] {
    QList<app::Form1*> found;
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (auto* bench = qobject_cast<app::Form1*>(top); bench && bench->isVisible()) found << bench;
    }
    return found;
  };
  ASSERT_TRUE(bench_windows().isEmpty());

  QTest::keyClick(&form, Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_EQ(bench_windows().size(), 1);
  app::Form1* first = bench_windows().front();
  first->close();

  QApplication::setActiveWindow(&form);
  QTest::keyClick(&form, Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_EQ(bench_windows().size(), 1);
  EXPECT_EQ(bench_windows().front(), first);
  EXPECT_EQ(bench_windows().front()->windowTitle(), QStringLiteral("Form1"));
}

}  // namespace
