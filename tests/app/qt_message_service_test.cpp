// The window program's message box: modal, OK only, and the cursor around it.

#include "app/qt_message_service.h"

#include <atomic>
#include <thread>

#include <QApplication>
#include <QEventLoop>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "tests/app/message_box_watcher.h"
#include "tests/app/qstring_printer.h"

namespace {

using app_testing::MessageBoxWatcher;

TEST(QtMessageService, ShowsAModalOkBoxAndReturnsWhenItIsClosed) {
  MessageBoxWatcher watcher;

  app::QtMessageService().show("index-skel.xmlのロードに失敗しました \r<b> expected\r\nline: 3");

  const app_testing::SeenBox& seen = watcher.seen;
  EXPECT_EQ(seen.title, QStringLiteral("Folianth"));
  EXPECT_EQ(seen.text, QStringLiteral("index-skel.xmlのロードに失敗しました \n<b> expected\nline: 3"));
  EXPECT_EQ(seen.icon, QMessageBox::NoIcon);
  EXPECT_EQ(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
  EXPECT_EQ(seen.button_count, 1);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(QtMessageService, ABoxDuringARunShowsTheArrowAndGivesTheBusyCursorBack) {
  MessageBoxWatcher watcher;
  QApplication::setOverrideCursor(Qt::WaitCursor);

  app::QtMessageService().show("can't open /nowhere/doc1.xml");

  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  QApplication::restoreOverrideCursor();
  EXPECT_EQ(watcher.seen.cursor, Qt::ArrowCursor);
}

// A run works on a thread of its own and reports skeletons that fail to
// load from there.
TEST(QtMessageService, ABoxAskedForOnAnotherThreadIsShownOnTheInterfaceThread) {
  app::QtMessageService service;
  MessageBoxWatcher watcher;
  QEventLoop loop;
  std::atomic<bool> returned{false};

  std::thread worker([&] {
    service.show("cont-skel2.xmlのロードに失敗しました");
    returned = true;
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  QTimer::singleShot(10000, &loop, &QEventLoop::quit);
  loop.exec();
  worker.join();

  EXPECT_TRUE(returned);
  ASSERT_TRUE(watcher.seen.shown);
  EXPECT_TRUE(watcher.seen.on_interface_thread);
  EXPECT_EQ(watcher.seen.text, QStringLiteral("cont-skel2.xmlのロードに失敗しました"));
}

// Where the window system does not activate a window on a click, the active
// window is not the one the user works in.
TEST(QtMessageService, ABoxComesUpOverTheWindowLastClickedNotTheActiveOne) {
  app::QtMessageService service;
  QWidget active;
  QWidget clicked;
  auto* button = new QPushButton(QStringLiteral("report"), &clicked);
  QObject::connect(button, &QPushButton::clicked, [&service] { service.show("report"); });
  clicked.show();
  active.show();
  QApplication::setActiveWindow(&active);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&active));
  MessageBoxWatcher watcher;

  QTest::mouseClick(button, Qt::LeftButton);

  ASSERT_TRUE(watcher.seen.shown);
  EXPECT_EQ(watcher.seen.parent, &clicked);
}

}  // namespace
