#include "app/qt_message_service.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>

namespace app {
namespace {

// The core separates lines with a CR alone; a box breaks lines at LF.
QString with_line_breaks(const std::string& text) {
  QString shown = QString::fromStdString(text);
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return shown;
}

}  // namespace

void QtMessageService::show(const std::string& text) {
  QMessageBox box(QApplication::activeWindow());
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
