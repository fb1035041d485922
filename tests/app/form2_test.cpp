// The generator window: its controls, drives and directory lists, and a run
// from the press of Run to the status label.

#include "app/form2.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QStorageInfo>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "app/directory_list_box.h"
#include "app/drive_list_box.h"
#include "app/form1.h"
#include "generator/run/module1.h"
#include "generator/run/run_record.h"
#include "platform/debug_trace.h"
#include "platform/message_service.h"
#include "platform/output_directory_lock.h"
#include "tests/app/gui_thread.h"
#include "tests/app/qstring_printer.h"
#include "tests/app/window_system_close.h"
#include "tests/support/manual_input.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The lists return their paths with the platform's own separators, so an expected path goes
// through the same conversion before it is compared.
QString native(const fs::path& path) { return QDir::toNativeSeparators(QString::fromStdString(path.string())); }

// Keeps each message with the cursor it was shown under. A run shows its
// messages from the thread it works on; they are taken on the interface
// thread, as the program's boxes are.
class MessagesWithCursor final : public platform::MessageService {
 public:
  // The cursor may be read only on the interface thread, so the whole body runs there. The lambda
  // holds `text` by reference and must therefore have finished before `show` returns. Both vectors
  // grow by one for each message.
  void show(const std::string& text) override {
    app_testing::on_gui_thread([&] {
      texts.push_back(text);
      const QCursor* cursor = QApplication::overrideCursor();
      cursors.push_back(cursor ? std::optional(cursor->shape()) : std::nullopt);
    });
  }
  std::vector<std::string> texts;
  // Entry i belongs to entry i of `texts` as long as neither is cleared alone. `std::nullopt`
  // means no override cursor was set, so the message came up outside the busy time of a run.
  std::vector<std::optional<Qt::CursorShape>> cursors;
};

class Form2Test : public ::testing::Test {
 protected:
  // Looks a control up by type and object name together, so a right name on another type is not
  // found. A null result is recorded as a failure but does not end the test: EXPECT is used
  // because ASSERT cannot stand in a function that returns a value.
  template <typename T>
  T* control(const char* name) {
    T* found = form.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }

  // Keyboard and focus checks need this first, since `QApplication::focusWidget()` is null while
  // no window of the program is active. The ASSERT leaves only this helper; the calling test goes
  // on.
  void show_active() {
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  }

  // The order of these members matters: `module` is built from `messages` and `trace`, and `form`
  // from all three. Members are built from top to bottom and destroyed in reverse, so each
  // outlives what was built from it.
  MessagesWithCursor messages;
  platform::RecordedTrace trace;
  generator::Module1 module{messages, trace};
  app::Form2 form{module, messages, trace};
};

TEST_F(Form2Test, ControlsStandAtTheirPlacesWithTheirCaptions) {
  struct Row {
    const char* name;
    // Left empty for the drive and directory lists, whose text is not compared. `Label3` is
    // compared, and its null string equals an empty label.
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
    // The rows are fetched as plain `QWidget`, so the real type is found here, and the caption is
    // compared only for a label or a push button.
    if (auto* label = qobject_cast<QLabel*>(widget)) {
      EXPECT_EQ(label->text(), row.caption);
    } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
      EXPECT_EQ(button->text(), row.caption);
    }
  }
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Folianth"));
  EXPECT_EQ(form.size(), QSize(430, 262));
  EXPECT_EQ(form.findChild<QMenuBar*>(), nullptr);
  // Sizable, but never smaller than laid out, where 「実行」 would be cut off.
  EXPECT_EQ(form.minimumSize(), QSize(430, 262));
  EXPECT_GT(form.maximumSize().width(), 430);
}

TEST_F(Form2Test, RunHasTheFocusAndTabGoesThroughDir1Dir2Drive1Drive2) {
  show_active();
  // "Run" stands at both ends because the focus is checked before each Tab: the first entry is the
  // focus on opening, and the last shows that Tab wraps from Drive2 back to Run.
  const char* order[] = {"Run", "Dir1", "Dir2", "Drive1", "Drive2", "Run"};
  for (const char* name : order) {
    // Stops the test before the null pointer would be used on the next line.
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(name));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
}

TEST_F(Form2Test, BothColumnsStartOnTheCurrentDirectoryAndItsVolume) {
  const QString root = QStorageInfo(QDir::currentPath()).rootPath();
  for (const char* column : {"1", "2"}) {
    SCOPED_TRACE(column);
    // The joined name is a temporary that lives to the end of the full statement, so its `c_str()`
    // is valid during the call and must not be kept afterwards.
    auto* drive = control<app::DriveListBox>(("Drive" + std::string(column)).c_str());
    auto* dir = control<app::DirectoryListBox>(("Dir" + std::string(column)).c_str());
    ASSERT_TRUE(drive && dir);
    EXPECT_EQ(drive->drive(), root);
    EXPECT_EQ(dir->path(), QDir::toNativeSeparators(QDir::currentPath()));
  }
  EXPECT_TRUE(control<QLabel>("Label3")->text().isEmpty());
}

// Each pass selects a new volume in one column and checks both lists, so a drive box wired to the
// wrong list shows up as a moved `kept` list.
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
    // `addItem` appends without changing the selection of a filled box, so the new volume is at
    // `count() - 1`: with one real volume the count is now 2 and the index 1. The list must follow
    // within this call, as no events are processed before the check.
    drive->setCurrentIndex(drive->count() - 1);

    EXPECT_EQ(control<app::DirectoryListBox>(column.moved)->path(), native(volume.path()));
    EXPECT_EQ(control<app::DirectoryListBox>(column.kept)->path(), start);
    // Puts the list back for the next pass: Dir1 is moved in the first and is the `kept` list of
    // the second, where it has to read `start` again.
    control<app::DirectoryListBox>(column.moved)->set_path(start);
  }
  EXPECT_TRUE(messages.texts.empty());
}

TEST_F(Form2Test, AVolumeThatCannotBeReadIsReportedAndTheDriveBoxFollowsTheListBack) {
  testing_support::TempDir volume;
  // This directory is never created, so the volume's root cannot be opened although its parent
  // exists.
  const fs::path gone = volume.path() / "unplugged";
  const QString start_root = QStorageInfo(QDir::currentPath()).rootPath();
  for (const char* column : {"1", "2"}) {
    SCOPED_TRACE(column);
    // Makes the count of one below hold for each column by itself. `cursors` is not cleared and is
    // not read in this test.
    messages.texts.clear();
    auto* drive = control<app::DriveListBox>(("Drive" + std::string(column)).c_str());
    auto* dir = control<app::DirectoryListBox>(("Dir" + std::string(column)).c_str());
    drive->addItem(QStringLiteral("unplugged"), QString::fromStdString(gone.string()));
    drive->setCurrentIndex(drive->count() - 1);

    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_NE(messages.texts[0].find(gone.string()), std::string::npos) << messages.texts[0];
    EXPECT_EQ(dir->path(), QDir::toNativeSeparators(QDir::currentPath()));
    // The drive box was set to the unreadable volume. It has to return to the volume of the
    // directory the list still shows, or the two controls would disagree.
    EXPECT_EQ(drive->drive(), start_root);
  }
}

// As on Windows: each drive has a current directory of its own, and that of
// the drive the program started on is the directory it started in.
TEST_F(Form2Test, BackOnTheStartVolumeTheListOpensTheStartDirectoryNotTheRoot) {
  testing_support::TempDir volume;
  const QString start = QDir::toNativeSeparators(QDir::currentPath());
  auto* drive = control<app::DriveListBox>("Drive1");
  auto* dir = control<app::DirectoryListBox>("Dir1");
  // Taken before the extra volume is added. That one goes to the end of the box, so this index
  // keeps pointing at the start volume.
  const int start_volume = drive->currentIndex();
  drive->addItem(QStringLiteral("test volume"), QString::fromStdString(volume.path().string()));

  drive->setCurrentIndex(drive->count() - 1);
  // Proves that the list really left the start directory; without this the last check would also
  // pass for a list that never moved.
  ASSERT_EQ(dir->path(), native(volume.path()));
  drive->setCurrentIndex(start_volume);

  EXPECT_EQ(dir->path(), start);
  EXPECT_TRUE(messages.texts.empty());
}

class Form2RunTest : public Form2Test {
 protected:
  // Two entries give two pages, numbered in list order: "car" becomes a001.html and "cdr"
  // a002.html. The directories are chosen through the window's own lists, as a user would, so a
  // run takes them from there.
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

  // `click()` presses the button directly, without a mouse event or an active window, and returns
  // only when the run has ended. Tests can therefore check the results on the next line, but
  // whatever must happen during the run has to be set up before.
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
  // The run held no tree of the entry list; the test bench's lookup has one
  // made, its entries bearing the run's file names.
  EXPECT_EQ(module.list_doc, nullptr);
  std::string filename;
  EXPECT_TRUE(module.lookup_filename("cdr", filename));
  EXPECT_EQ(filename, "a002.html");
  EXPECT_NE(module.list_doc, nullptr);
}

TEST_F(Form2RunTest, AMissingEntryListIsShownAfterTheBusyCursorAndClearsDone) {
  press_run();
  // The status must read done here, or finding it empty after the second run would not show that
  // it was cleared.
  ASSERT_EQ(status(), QStringLiteral("完了"));
  fs::remove(in.path() / "doc1.xml");
  // Left by the first run. With it gone, its absence at the end shows that the failed run wrote no
  // index.
  fs::remove(out.path() / "index.html");

  press_run();

  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_EQ(messages.texts[0], "can't open " + in.file("doc1.xml") + "\r" + in.file("doc1.xml") +
                                   ": そのようなファイルやディレクトリはありません");
  EXPECT_EQ(messages.cursors[0], std::nullopt);
  EXPECT_TRUE(status().isEmpty());
  EXPECT_FALSE(out.exists("index.html"));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Every input is checked before anything is written, and what stops the run
// is shown once it has ended, as the entry list that cannot be opened is.
TEST_F(Form2RunTest, AnIndexSkeletonWithoutItsBlockquoteIsReportedAfterTheRunAndWritesNothing) {
  // XML names are case-sensitive, so this lower-case element does not stand in for the
  // `BLOCKQUOTE` the run needs.
  in.write("index-skel.xml", "<html><body><blockquote/></body></html>\n");

  press_run();

  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_EQ(messages.cursors[0], std::nullopt);
  EXPECT_TRUE(status().isEmpty());
  EXPECT_FALSE(out.exists("index.html"));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(Form2RunTest, ARunHeldBackByAnotherRunSaysItWaitsThenReadsDone) {
  // Another writer of the output directory, let go once the window shows
  // that its run waits.
  auto other = std::make_unique<platform::OutputDirectoryLock>(out.dir(), [] {});
  // If the lock were not held, the run would not wait and the test would prove nothing.
  ASSERT_TRUE(other->held());
  QString while_waiting, tip_while_waiting;
  QTimer poll;
  // The timer fires only if the interface thread keeps handling events while `press_run` is still
  // on the stack. Text and tooltip are copied before the lock is dropped, because the run goes on
  // after that and the label changes. Nothing else in the test releases the lock early.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (status() != QStringLiteral("待機中")) return;
    while_waiting = status();
    tip_while_waiting = control<QLabel>("Label3")->toolTip();
    other.reset();
    poll.stop();
  });
  poll.start(10);
  std::optional<QString> while_writing;
  // The probe is called on the run's thread, so the label is read over on the interface thread.
  // The optional lets only the first report through, which is the status as writing begins.
  module.on_pages_written_probe = [&](std::size_t, std::size_t) {
    if (!while_writing) app_testing::on_gui_thread([&] { while_writing = status(); });
  };

  press_run();

  EXPECT_EQ(while_waiting, QStringLiteral("待機中"));
  EXPECT_TRUE(tip_while_waiting.contains(QString::fromStdString(out.path().string()))) << tip_while_waiting.toStdString();
  // An empty optional is not equal to an empty string, so this also fails if the probe was never
  // called.
  EXPECT_EQ(while_writing, QString()) << "the wait is over once the run writes";
  EXPECT_EQ(status(), QStringLiteral("完了"));
  EXPECT_TRUE(control<QLabel>("Label3")->toolTip().isEmpty());
  EXPECT_TRUE(out.exists("a002.html"));
}

TEST_F(Form2RunTest, EnterAndSpaceOnTheFocusedRunButtonEachStartARunAndTheFocusStaysThere) {
  show_active();
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
    SCOPED_TRACE(key);
    // Each key has to bring the index back by itself; a file left by the key before would hide one
    // that starts no run.
    fs::remove(out.path() / "index.html");
    ASSERT_EQ(QApplication::focusWidget(), control<QPushButton>("Run"));

    // `Key_Enter` is the key of the number pad and arrives with the keypad modifier, while
    // `Key_Return` is the main one.
    QTest::keyClick(QApplication::focusWidget(), key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);

    EXPECT_TRUE(out.exists("index.html"));
    EXPECT_EQ(QApplication::focusWidget(), control<QPushButton>("Run"));
  }
}

// What the window shows and does while a run works, seen from inside the
// run: the module reports the pages written from the thread the run works on.
class Form2DuringARunTest : public Form2RunTest {
 protected:
  // Both flags start as true, so a test that expects false also fails when the snapshot was never
  // taken.
  struct State {
    bool run_enabled = true;
    bool pickers_enabled = true;
    std::optional<Qt::CursorShape> cursor;
    QString status;
  };

  // Calls `during` once, on the interface thread, from inside the next run.
  void during_the_next_run(std::function<void()> during) {
    during_ = std::move(during);
    acted_ = false;
    // `acted_` is set before `during_` is called, so a report that comes in the meantime does not
    // call it again. A run adds one to `passes_` when it reports its last page: two finished runs
    // give 2, a run stopped early gives 0.
    module.on_pages_written_probe = [this](std::size_t written, std::size_t total) {
      if (written == total) ++passes_;
      if (acted_) return;
      acted_ = true;
      app_testing::on_gui_thread(during_);
    };
  }

  // Reads widgets and the cursor, so it must be called on the interface thread. `pickers_enabled`
  // stays true only if all four pickers are enabled.
  State state_now() {
    State now;
    now.run_enabled = control<QPushButton>("Run")->isEnabled();
    for (const char* picker : {"Dir1", "Dir2", "Drive1", "Drive2"}) {
      now.pickers_enabled = now.pickers_enabled && control<QWidget>(picker)->isEnabled();
    }
    if (const QCursor* cursor = QApplication::overrideCursor()) now.cursor = cursor->shape();
    now.status = status();
    return now;
  }

  std::function<void()> during_;
  bool acted_ = false;
  // Atomic because the run's thread adds to it while the test reads and resets it on the interface
  // thread.
  std::atomic<int> passes_{0};
};

TEST_F(Form2DuringARunTest, TheWindowShowsItIsBusyKeepsDoneAndTakesNoInput) {
  show_active();
  // Leaves done in the status label, so that the next run can show that it keeps this text while
  // it works.
  press_run();
  ASSERT_EQ(status(), QStringLiteral("完了"));
  passes_ = 0;
  const QString dir1_before = control<app::DirectoryListBox>("Dir1")->path();
  State during;
  during_the_next_run([&] {
    during = state_now();
    auto* run = control<QPushButton>("Run");
    // Each input would leave a trace if the window took it: the button a second pass, Home and
    // Return another path in Dir1, and the shortcut a `Form1` among the top-level windows.
    QTest::mouseClick(run, Qt::LeftButton);
    QTest::keyClick(run, Qt::Key_Space);
    QTest::keyClick(run, Qt::Key_Return);
    auto* dir1 = control<app::DirectoryListBox>("Dir1");
    QTest::keyClick(dir1, Qt::Key_Home);
    QTest::keyClick(dir1, Qt::Key_Return);
    QTest::keyClick(&form, Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
    // Input the window system still holds when the run ends.
    const QPoint centre = run->rect().center();
    // A posted event waits in the queue, which owns it and deletes it, hence the bare `new`. It
    // could be delivered after the window is enabled again, so it tests something the direct
    // clicks above do not.
    QCoreApplication::postEvent(run, new QMouseEvent(QEvent::MouseButtonPress, centre, run->mapToGlobal(centre),
                                                     Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(run, new QMouseEvent(QEvent::MouseButtonRelease, centre, run->mapToGlobal(centre),
                                                     Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
  });

  QTest::mouseClick(control<QPushButton>("Run"), Qt::LeftButton);
  // Delivers whatever is still queued, so a click that outlived the run would start its second run
  // before the passes are counted.
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents();

  EXPECT_FALSE(during.run_enabled);
  EXPECT_FALSE(during.pickers_enabled);
  EXPECT_EQ(during.cursor, Qt::WaitCursor);
  EXPECT_EQ(during.status, QStringLiteral("完了"));
  EXPECT_EQ(passes_, 1);
  EXPECT_EQ(control<app::DirectoryListBox>("Dir1")->path(), dir1_before);
  for (QWidget* top : QApplication::topLevelWidgets()) EXPECT_EQ(qobject_cast<app::Form1*>(top), nullptr);
  // Afterwards the window is as before, and the button works again.
  State after = state_now();
  EXPECT_TRUE(after.run_enabled);
  EXPECT_TRUE(after.pickers_enabled);
  EXPECT_EQ(after.cursor, std::nullopt);
  EXPECT_EQ(QApplication::focusWidget(), control<QPushButton>("Run"));
  module.on_pages_written_probe = nullptr;
  press_run();
  EXPECT_EQ(status(), QStringLiteral("完了"));
  EXPECT_TRUE(messages.texts.empty()) << messages.texts.front();
}

// The names in a directory.
std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& file : fs::directory_iterator(dir)) names.push_back(file.path().filename().string());
  // A directory is listed in no fixed order; sorting makes two listings comparable with `==`.
  std::sort(names.begin(), names.end());
  return names;
}

// Closing the window as the window system asks it to (its frame's close
// button, Alt+F4, a window manager's request), during the run's pages.
TEST_F(Form2DuringARunTest, ClosingDuringTheRunStopsItBeforeItsNextPageAndThenClosesTheWindow) {
  // So many pages that a close at the first report still leaves plenty unwritten.
  constexpr int entries = 400;
  std::string list = "<manual>";
  for (int i = 1; i <= entries; ++i)
    list += "<entry><title>t" + std::to_string(i) + "</title><description>new</description></entry>";
  in.write("doc1.xml", list + "</manual>\n");
  // The pages of a run before, which the stopped run replaces in part.
  in.write("cont-skel2.xml", "<html><body><h1><mokuji/></h1><p>old</p></body></html>\n");
  press_run();
  // Removed before `names_before` is taken, so a record written by the stopped run would show up
  // as an extra name.
  fs::remove(out.path() / generator::run_record_name);
  std::vector<std::string> old_pages, new_pages;
  for (int i = 1; i <= entries; ++i) {
    char name[16];
    // Pads to three digits: 7 gives a007.html and 400 gives a400.html.
    std::snprintf(name, sizeof name, "a%03d.html", i);
    old_pages.push_back(out.read(name));
    // The second skeleton puts the description where the first had the fixed word "old". The
    // expected new page is thus the old one with that paragraph exchanged, and no complete second
    // run is needed to get it.
    new_pages.push_back(testing_support::replaced(old_pages.back(), "<p>old</p>", "<p><pre>new</pre></p>"));
  }
  in.write("cont-skel2.xml", "<html><body><h1><mokuji/></h1><p><rdescription/></p></body></html>\n");
  const std::vector<std::string> names_before = names_in(out.path());
  show_active();
  // Drops the lines of the first run, so the texts searched for at the end can come only from the
  // stopped one.
  trace.lines.clear();
  // The request is made from inside the run and is expected to give false. The window may close
  // only when the run has stopped, which is checked after `press_run` returns.
  during_the_next_run([&] { EXPECT_FALSE(app_testing::request_close_as_the_window_system(form)); });

  press_run();

  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(passes_, 0) << "the run went on to its last page";
  EXPECT_EQ(names_in(out.path()), names_before) << "a temporary file or a record was left";
  int replaced = 0;
  for (int i = 0; i < entries; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "a%03d.html", i + 1);
    const std::string page = out.read(name);
    SCOPED_TRACE(name);
    // A page must be wholly old or wholly new, so a half-written file fails here.
    EXPECT_TRUE(page == old_pages[i] || page == new_pages[i]) << page;
    replaced += page == new_pages[i];
  }
  // Together with the next check this allows 1 to 399 replaced pages: the run had begun to write
  // and did not finish.
  EXPECT_GT(replaced, 0);
  EXPECT_LT(replaced, entries);
  EXPECT_TRUE(messages.texts.empty()) << messages.texts.front();
  const auto traced = [&](const char* text) {
    return std::find(trace.lines.begin(), trace.lines.end(), text) != trace.lines.end();
  };
  EXPECT_TRUE(traced("Form2: closed during a run; the run stops before its next page"));
  EXPECT_TRUE(traced("Form2: the run stopped; the window closes"));
}

TEST_F(Form2RunTest, ClosingWhileTheRunWaitsForAnotherRunEndsTheWaitAndWritesNothing) {
  // Held until the test ends, so only the close request can end the wait.
  const platform::OutputDirectoryLock other(out.dir(), [] {});
  ASSERT_TRUE(other.held());
  show_active();
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (status() != QStringLiteral("待機中")) return;
    // Stopped before the request, so that the window is asked to close just once.
    poll.stop();
    EXPECT_FALSE(app_testing::request_close_as_the_window_system(form));
  });
  poll.start(10);

  press_run();

  EXPECT_FALSE(form.isVisible());
  EXPECT_TRUE(fs::is_empty(out.path()));
  EXPECT_TRUE(messages.texts.empty()) << messages.texts.front();
}

// Counts the paint events of a window.
class PaintCounter : public QObject {
 public:
  // Counted on the interface thread and read in a loop by the run's thread, hence atomic.
  std::atomic<int> paints{0};

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    // False passes the event on, so the window is still painted and only counted here.
    return false;
  }
};

TEST_F(Form2DuringARunTest, TheTestBenchIsPaintedWhileARunWorks) {
  show_active();
  QTest::keyClick(&form, Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
  app::Form1* bench = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (auto* found = qobject_cast<app::Form1*>(top)) bench = found;
  }
  ASSERT_NE(bench, nullptr);
  // A window that is not exposed gets no paint events, and the wait below would run out for that
  // reason alone.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(bench));
  PaintCounter counter;
  bench->installEventFilter(&counter);
  bool painted = false;
  module.on_pages_written_probe = [&](std::size_t, std::size_t) {
    if (painted) return;
    const int before = counter.paints;
    // `update()` only asks for a repaint and returns. The paint comes later from the event loop of
    // the interface thread, which is what this test needs to see working.
    app_testing::on_gui_thread([bench] { bench->update(); });
    // Waits here, inside the run, as a long run keeps the program busy.
    for (int waited = 0; waited < 5000 && counter.paints == before; waited += 10) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    painted = counter.paints > before;
  };

  press_run();

  EXPECT_TRUE(painted);
  EXPECT_EQ(status(), QStringLiteral("完了"));
  bench->removeEventFilter(&counter);
  bench->close();
}

TEST_F(Form2Test, CtrlShiftTOpensOneTestBenchWindow) {
  show_active();
  // Counts visible windows only, because a closed bench may still be among the top-level widgets.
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

  // The shortcut is sent to the generator window, which is made active again after the bench had
  // been in front.
  QApplication::setActiveWindow(&form);
  QTest::keyClick(&form, Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_EQ(bench_windows().size(), 1);
  // The same pointer shows that closing only hid the bench and the shortcut brought it back,
  // instead of building a second one.
  EXPECT_EQ(bench_windows().front(), first);
  EXPECT_EQ(bench_windows().front()->windowTitle(), QStringLiteral("Form1"));
}

}  // namespace
