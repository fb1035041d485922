#include "app/qt_message_service.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QMetaObject>
#include <QString>
#include <QThread>

namespace app {
namespace {

// The core separates lines with a CR alone; a box breaks lines at LF.
QString with_line_breaks(const std::string& text) {
  QString shown = QString::fromStdString(text);
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return shown;
}

bool is_press(QEvent::Type type) {
  return type == QEvent::MouseButtonPress || type == QEvent::KeyPress || type == QEvent::TouchBegin;
}

}  // namespace

QtMessageService::QtMessageService() { QCoreApplication::instance()->installEventFilter(this); }

QtMessageService::~QtMessageService() {
  if (QCoreApplication* application = QCoreApplication::instance()) application->removeEventFilter(this);
}

bool QtMessageService::eventFilter(QObject* receiver, QEvent* event) {
  if (is_press(event->type()) && receiver->isWidgetType()) {
    QWidget* window = static_cast<QWidget*>(receiver)->window();
    // A box's own OK button says nothing about where the next box belongs.
    if (!window->isModal()) last_used_window_ = window;
  }
  return false;
}

void QtMessageService::show(const std::string& text) {
  if (QThread::currentThread() != thread()) {
    QMetaObject::invokeMethod(this, [this, &text] { show_here(text); }, Qt::BlockingQueuedConnection);
    return;
  }
  show_here(text);
}

QWidget* QtMessageService::owner() const {
  if (last_used_window_ && last_used_window_->isVisible()) return last_used_window_;
  return QApplication::activeWindow();
}

void QtMessageService::show_here(const std::string& text) {
  QMessageBox box(owner());
  box.setWindowTitle(QString::fromUtf8(platform::application_title));
  box.setIcon(QMessageBox::NoIcon);
  box.setTextFormat(Qt::PlainText);
  box.setText(with_line_breaks(text));
  box.setStandardButtons(QMessageBox::Ok);

  // A box shown during a run must not sit under the run's busy cursor.
  const bool busy = QApplication::overrideCursor() != nullptr;
  if (busy) QApplication::setOverrideCursor(Qt::ArrowCursor);
  box.exec();
  if (busy) QApplication::restoreOverrideCursor();
}

}  // namespace app
