// The window program's message box: modal, OK only, and the cursor around it.

#include "app/qt_message_service.h"

#include <optional>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

struct SeenBox {
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::Information;
  QMessageBox::StandardButtons buttons;
  int button_count = 0;
  std::optional<Qt::CursorShape> cursor;
};

// Waits for the modal box, notes what it shows and presses its OK button.
void close_box_when_shown(SeenBox& seen, QTimer& poll) {
  QObject::connect(&poll, &QTimer::timeout, [&seen, &poll] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    poll.stop();
    seen.title = box->windowTitle();
    seen.text = box->text();
    seen.icon = box->icon();
    seen.buttons = box->standardButtons();
    seen.button_count = static_cast<int>(box->buttons().size());
    if (const QCursor* cursor = QApplication::overrideCursor()) seen.cursor = cursor->shape();
    box->button(QMessageBox::Ok)->click();
  });
  poll.start(10);
}

TEST(QtMessageService, ShowsAModalOkBoxAndReturnsWhenItIsClosed) {
  SeenBox seen;
  QTimer poll;
  close_box_when_shown(seen, poll);

  app::QtMessageService().show("index-skel.xmlのロードに失敗しました \r<b> expected\r\nline: 3");

  EXPECT_EQ(seen.title, QStringLiteral("Folianth"));
  EXPECT_EQ(seen.text, QStringLiteral("index-skel.xmlのロードに失敗しました \n<b> expected\nline: 3"));
  EXPECT_EQ(seen.icon, QMessageBox::NoIcon);
  EXPECT_EQ(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
  EXPECT_EQ(seen.button_count, 1);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(QtMessageService, ABoxDuringARunShowsTheArrowAndGivesTheBusyCursorBack) {
  SeenBox seen;
  QTimer poll;
  close_box_when_shown(seen, poll);
  QApplication::setOverrideCursor(Qt::WaitCursor);

  app::QtMessageService().show("can't open /nowhere/doc1.xml");

  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  QApplication::restoreOverrideCursor();
  EXPECT_EQ(seen.cursor, Qt::ArrowCursor);
}

}  // namespace
