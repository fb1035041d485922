// Both windows at the scale the environment sets: ctest runs this suite at
// 100 %, and again with QT_SCALE_FACTOR at 150 % and 200 %.

#include <cmath>
#include <string>

#include <QApplication>
#include <QComboBox>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <gtest/gtest.h>

#include "app/command_button.h"
#include "app/directory_list_box.h"
#include "app/form1.h"
#include "app/form2.h"
#include "generator/run/module1.h"
#include "platform/debug_trace.h"
#include "platform/message_service.h"
#include "tests/support/temp_dir.h"

namespace {

// Qt reads the scale factor when the application starts, so one process can test one scale only.
// The services stand before the module and the module before the windows, since each is handed to
// those below it.
class ScaledWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    // The casts give both elements the type QWidget*, without which the list's type cannot be
    // deduced.
    for (QWidget* window : {static_cast<QWidget*>(&generator_window), static_cast<QWidget*>(&bench)}) {
      window->show();
      // Sizes and positions are read only after the window is exposed. A failure here ends SetUp
      // and skips the test's body.
      ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
  }

  platform::RecordedMessages messages;
  platform::RecordedTrace trace;
  generator::Module1 module{messages, trace};
  app::Form2 generator_window{module, messages, trace};
  app::Form1 bench{module, messages, trace};
};

// Checks that the control lies inside its parent, then measures its text against the room that its
// kind of control leaves for text. An ASSERT in here leaves this function only, not the calling
// test.
void expect_whole(const QWidget& control) {
  SCOPED_TRACE(control.objectName().toStdString());
  // geometry() is in the parent's coordinates, as rect() of the parent is, so the two compare
  // directly.
  EXPECT_TRUE(control.parentWidget()->rect().contains(control.geometry()));
  const QFontMetricsF metrics(control.font());
  if (const auto* label = qobject_cast<const QLabel*>(&control)) {
    // The advance is fractional and the width whole: text 61.3 wide does not fit a label of 61.
    EXPECT_LE(metrics.horizontalAdvance(label->text()), label->width());
    EXPECT_LE(metrics.height(), label->height());
  } else if (const auto* button = qobject_cast<const app::CommandButton*>(&control)) {
    const QRect room = button->caption_rect();
    EXPECT_LE(metrics.horizontalAdvance(button->text()), room.width());
    EXPECT_LE(metrics.height(), room.height());
  } else if (const auto* drive = qobject_cast<const QComboBox*>(&control)) {
    // QComboBox keeps its own option set-up protected, so the option is filled by hand with what
    // the style needs to place the edit field. Only the height is checked; a long drive name may
    // be wider than the field.
    QStyleOptionComboBox option;
    option.initFrom(drive);
    option.currentText = drive->currentText();
    const QRect field = drive->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, drive);
    EXPECT_LE(metrics.height(), field.height());
  } else if (const auto* dir = qobject_cast<const app::DirectoryListBox*>(&control)) {
    // item(0) is null in an empty list, and the lines below use it.
    ASSERT_GT(dir->count(), 0);
    EXPECT_LE(metrics.height(), dir->visualItemRect(dir->item(0)).height());
    // At least four rows must fit: with rows 20 high the viewport has to be 80 or more.
    EXPECT_LE(dir->visualItemRect(dir->item(0)).height() * 4, dir->viewport()->height());
  }
}

TEST_F(ScaledWindows, EveryControlIsWholeAndItsTextFits) {
  for (const char* name : {"Label1", "Label2", "Drive1", "Drive2", "Dir1", "Dir2", "Run"}) {
    const QWidget* control = generator_window.findChild<QWidget*>(QString::fromLatin1(name));
    ASSERT_NE(control, nullptr) << name;
    expect_whole(*control);
  }
  auto* status = generator_window.findChild<QLabel*>(QStringLiteral("Label3"));
  ASSERT_NE(status, nullptr);
  // An empty label would pass whatever its size, so it gets a text before it is measured.
  status->setText(QStringLiteral("完了"));
  expect_whole(*status);
  for (const app::CommandButton* button : bench.findChildren<app::CommandButton*>()) expect_whole(*button);
}

// Whether some device pixel across the list's edge at `edge` (a point on the
// outermost logical row or column) shows the frame: neither the list's
// ground nor the window's.
bool frame_shows(const QImage& shot, const QWidget& list, QPoint edge, bool across_rows) {
  const qreal scale = shot.devicePixelRatio();
  const QColor ground = list.palette().color(QPalette::Base);
  const QColor window = list.palette().color(QPalette::Window);
  const auto far_from = [](const QColor& a, const QColor& b) { return std::abs(a.lightness() - b.lightness()) > 12; };
  const int along = across_rows ? edge.y() : edge.x();
  // A logical row can cover parts of device pixels, so the range is rounded outwards. At 150 % row
  // 5 spans 7.5 to 9, giving pixels 7 and 8; at 200 % it gives 10 and 11, at 100 % just 5.
  const int first = int(std::floor(along * scale));
  const int last = int(std::ceil((along + 1) * scale)) - 1;
  for (int d = first; d <= last; ++d) {
    const QColor pixel = across_rows ? shot.pixelColor(int(edge.x() * scale), d) : shot.pixelColor(d, int(edge.y() * scale));
    // Both comparisons are needed: a pixel close to either ground would be there without a frame
    // too. Lightness runs from 0 to 255, and a difference up to 12 counts as the same.
    if (far_from(pixel, ground) && far_from(pixel, window)) return true;
  }
  return false;
}

TEST_F(ScaledWindows, ListBoxesKeepTheirFramesOnEverySide) {
  const QImage shot = generator_window.grab().toImage();
  for (const char* name : {"Dir1", "Dir2"}) {
    SCOPED_TRACE(name);
    const QWidget* list = generator_window.findChild<QWidget*>(QString::fromLatin1(name));
    ASSERT_NE(list, nullptr);
    // The geometry is relative to the list's parent but is used as a place in the window's
    // picture, so the lists must be direct children of the window.
    const QRect g = list->geometry();
    EXPECT_TRUE(frame_shows(shot, *list, QPoint(g.center().x(), g.top()), true)) << "top";
    EXPECT_TRUE(frame_shows(shot, *list, QPoint(g.center().x(), g.bottom()), true)) << "bottom";
    EXPECT_TRUE(frame_shows(shot, *list, QPoint(g.left(), g.center().y()), false)) << "left";
    EXPECT_TRUE(frame_shows(shot, *list, QPoint(g.right(), g.center().y()), false)) << "right";
  }
}

// The device pixels of the frame across the list's side at `edge`, a
// point on its outermost logical row or column, counted from outside the
// list to a few pixels inside it.
int frame_width(const QImage& shot, const QWidget& list, QPoint edge, bool across_rows, bool far_side) {
  const qreal scale = shot.devicePixelRatio();
  const QColor ground = list.palette().color(QPalette::Base);
  const QColor window = list.palette().color(QPalette::Window);
  const auto far_from = [](const QColor& a, const QColor& b) { return std::abs(a.lightness() - b.lightness()) > 12; };
  const int along = across_rows ? edge.y() : edge.x();
  // The outermost device pixel of the side.
  const int outer = far_side ? int(std::ceil((along + 1) * scale)) - 1 : int(std::floor(along * scale));
  int width = 0;
  // Looks at four device pixels going inwards and counts those that match, so a frame wider than 4
  // is reported as 4. For row 29 at 150 % the far side starts at ceil(45) - 1 = 44 and goes on to
  // 43, 42 and 41.
  for (int step = 0; step < 4; ++step) {
    const int d = far_side ? outer - step : outer + step;
    const QColor pixel = across_rows ? shot.pixelColor(int(edge.x() * scale), d) : shot.pixelColor(d, int(edge.y() * scale));
    if (far_from(pixel, ground) && far_from(pixel, window)) ++width;
  }
  return width;
}

TEST_F(ScaledWindows, ListBoxFramesAreOfOneWidthOnEverySide) {
  // A directory of few entries: no scroll bar stands against the frame.
  const testing_support::TempDir few;
  for (const char* name : {"Dir1", "Dir2"})
    generator_window.findChild<app::DirectoryListBox*>(QString::fromLatin1(name))
        ->set_path(QString::fromStdString(few.path().string()));
  // Taken after both paths are set, so the picture shows the lists with their new entries.
  const QImage shot = generator_window.grab().toImage();
  for (const char* name : {"Dir1", "Dir2"}) {
    SCOPED_TRACE(name);
    const QWidget* list = generator_window.findChild<QWidget*>(QString::fromLatin1(name));
    ASSERT_NE(list, nullptr);
    const QRect g = list->geometry();
    // Low in the list, below its entries' highlight.
    const int y = g.top() + g.height() * 7 / 8;
    // The top is the measure for the other three sides. It must be at least 1, as four sides
    // without a frame would also be equal.
    const int top = frame_width(shot, *list, QPoint(g.center().x(), g.top()), true, false);
    EXPECT_GE(top, 1);
    // The bottom and the right pass true for `far_side`, so that counting starts at their
    // outermost pixel and goes inwards.
    EXPECT_EQ(frame_width(shot, *list, QPoint(g.center().x(), g.bottom()), true, true), top) << "bottom";
    EXPECT_EQ(frame_width(shot, *list, QPoint(g.left(), y), false, false), top) << "left";
    EXPECT_EQ(frame_width(shot, *list, QPoint(g.right(), y), false, true), top) << "right";
  }
}

}  // namespace
