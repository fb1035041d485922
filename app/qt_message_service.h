#pragma once
// The program's message boxes as modal Qt boxes.

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "platform/message_service.h"

class QEvent;

namespace app {

// A modal box: caption "Folianth", OK button only, no icon, the text shown
// as plain text (parser complaints hold markup). It comes up over the
// program's window that the user last clicked or typed in, so that what a
// window's action reports stands over that window, also where the window
// system does not activate a window on a click; failing that, over the
// active window. It may be called from any thread: the box is shown on the
// user-interface thread, and the call returns when it has been closed.
class QtMessageService final : public QObject, public platform::MessageService {
  Q_OBJECT

 public:
  QtMessageService();
  ~QtMessageService() override;

  void show(const std::string& text) override;

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override;

 private:
  void show_here(const std::string& text);
  QWidget* owner() const;

  QPointer<QWidget> last_used_window_;
};

}  // namespace app
