#pragma once
// While an InputBlocker lives, the program's windows take no user input:
// clicks, keys, the wheel, touch, shortcuts and the window system's close
// requests are dropped, not kept for later. A modal box that comes up
// meanwhile (a message during a run) takes its input as usual. Painting
// goes on.

#include <QObject>

class QEvent;

namespace app {

class InputBlocker : public QObject {
  Q_OBJECT

 public:
  InputBlocker();
  ~InputBlocker() override;
  InputBlocker(const InputBlocker&) = delete;
  InputBlocker& operator=(const InputBlocker&) = delete;

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override;
};

}  // namespace app
