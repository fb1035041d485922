#pragma once
// A command button as the program's windows use it: Space and Enter both
// press it while it has the focus, as on the target desktop.

#include <QPushButton>

class QKeyEvent;

namespace app {

class CommandButton : public QPushButton {
  Q_OBJECT

 public:
  explicit CommandButton(const QString& caption, QWidget* parent = nullptr);

  // Where the style draws the caption, in the button's coordinates.
  QRect caption_rect() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace app
