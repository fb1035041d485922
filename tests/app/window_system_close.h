#pragma once
// A close request as the window system delivers it (a frame's close button,
// Alt+F4, a window manager's request): a spontaneous close event, which the
// program cannot tell from the real one. QWindow::close() would deliver a
// close that the program itself asked for.

#include <QCloseEvent>
#include <QCoreApplication>
#include <QWidget>

// QCoreApplication grants this function its spontaneous delivery; Qt's
// libraries do not define it.
inline bool qt_sendSpontaneousEvent(QObject* receiver, QEvent* event) {
  return QCoreApplication::sendSpontaneousEvent(receiver, event);
}

namespace app_testing {

// True when `window` took the request.
inline bool request_close_as_the_window_system(QWidget& window) {
  QCloseEvent event;
  qt_sendSpontaneousEvent(&window, &event);
  return event.isAccepted();
}

}  // namespace app_testing
