#pragma once
// A directory list box: the opened directory under its ancestors, from the
// root down, followed by its subdirectories. What it lists is read from the
// disk at the moment a directory is opened, so path() and the list agree.

#include <QIcon>
#include <QListWidget>
#include <QString>

#include "platform/message_service.h"

class QFocusEvent;
class QKeyEvent;
class QListWidgetItem;
class QResizeEvent;

namespace app {

class DirectoryListBox : public QListWidget {
  Q_OBJECT

 public:
  // `messages` shows a directory that cannot be opened from the list itself.
  explicit DirectoryListBox(platform::MessageService& messages, QWidget* parent = nullptr);

  // The opened directory, in native separators; never the merely highlighted
  // entry. Empty until a directory has been opened.
  QString path() const;

  // Opens `dir` and lists it. Throws std::runtime_error naming the directory
  // when it does not exist or cannot be read; the list is then unchanged.
  void set_path(const QString& dir);

 protected:
  // Enter opens the highlighted entry, as a double-click does.
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // The highlight shows whether the list has the focus.
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  // One entry stays highlighted whatever is clicked: a click on no entry
  // changes nothing, a click on an entry highlights that one alone.
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                       const QEvent* event = nullptr) const override;

 private:
  void open_entry(QListWidgetItem* item);
  void add_entry(const QString& dir, const QString& text, int depth, bool opened);

  platform::MessageService* messages_;
  QIcon open_icon_;
  QIcon closed_icon_;
  QWidget* frame_overlay_;
  QString path_;  // absolute, '/' separators
};

}  // namespace app
