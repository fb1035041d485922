#pragma once
// Waits for the program's modal message box, notes what it shows and
// presses its OK button, so a test can go on past a box.

#include <optional>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>

namespace app_testing {

struct SeenBox {
  bool shown = false;
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::Information;
  QMessageBox::StandardButtons buttons;
  int button_count = 0;
  std::optional<Qt::CursorShape> cursor;
  QPointer<QWidget> parent;
  bool on_interface_thread = false;
};

class MessageBoxWatcher {
 public:
  MessageBoxWatcher() {
    QObject::connect(&poll_, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      poll_.stop();
      seen.shown = true;
      seen.title = box->windowTitle();
      seen.text = box->text();
      seen.icon = box->icon();
      seen.buttons = box->standardButtons();
      seen.button_count = static_cast<int>(box->buttons().size());
      if (const QCursor* cursor = QApplication::overrideCursor()) seen.cursor = cursor->shape();
      seen.parent = box->parentWidget();
      seen.on_interface_thread = box->thread() == QApplication::instance()->thread();
      box->button(QMessageBox::Ok)->click();
    });
    poll_.start(10);
  }

  SeenBox seen;

 private:
  QTimer poll_;
};

}  // namespace app_testing
