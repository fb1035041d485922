#pragma once
// While an InputBlocker lives, the program's windows take no user input:
// clicks, keys, the wheel, touch, shortcuts and the window system's close
// requests are dropped, not kept for later. A modal box that comes up
// meanwhile (a message during a run) takes its input as usual, and so does
// the window given as `closable` its close requests. Painting goes on.

#include <QObject>

class QEvent;
class QWidget;

namespace app {

class InputBlocker : public QObject {
  Q_OBJECT

 public:
  explicit InputBlocker(const QWidget* closable = nullptr);
  ~InputBlocker() override;
  InputBlocker(const InputBlocker&) = delete;
  InputBlocker& operator=(const InputBlocker&) = delete;

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override;

 private:
  const QWidget* closable_;
};

}  // namespace app
