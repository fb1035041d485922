#include "app/input_blocker.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace app {
namespace {

bool is_user_input(const QEvent& event) {
  switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::NativeGesture:
      return true;
    case QEvent::Close:
      // The window system's close button; the program's own close() passes.
      return event.spontaneous();
    default:
      return false;
  }
}

// The widget an event goes to: the receiver, or for a shortcut or an action
// the widget that owns it.
QWidget* widget_of(QObject* receiver) {
  for (QObject* object = receiver; object != nullptr; object = object->parent()) {
    if (object->isWidgetType()) return static_cast<QWidget*>(object);
  }
  return nullptr;
}

}  // namespace

InputBlocker::InputBlocker(const QWidget* closable) : closable_(closable) {
  QCoreApplication::instance()->installEventFilter(this);
}

InputBlocker::~InputBlocker() { QCoreApplication::instance()->removeEventFilter(this); }

bool InputBlocker::eventFilter(QObject* receiver, QEvent* event) {
  if (!is_user_input(*event)) return false;
  // A window of the platform (QWindow) hands the event on to its widget,
  // where it is dropped.
  QWidget* widget = widget_of(receiver);
  if (widget == nullptr) return false;
  if (event->type() == QEvent::Close && widget == closable_) return false;
  const QWidget* modal = QApplication::activeModalWidget();
  if (modal != nullptr && widget->window() == modal) return false;
  // Ignored as well as filtered: a close request that is only filtered
  // counts as accepted and would close the window.
  event->ignore();
  return true;
}

}  // namespace app
