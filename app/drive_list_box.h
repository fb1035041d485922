#pragma once
// A drive list box: the machine's mounted volumes, by root path.

#include <QComboBox>
#include <QString>

namespace app {

class DriveListBox : public QComboBox {
  Q_OBJECT

 public:
  // Lists the mounted volumes that are ready to be read and shows the one
  // holding the process's current directory.
  explicit DriveListBox(QWidget* parent = nullptr);

  // Root path of the volume shown.
  QString drive() const;
  // The directory a directory list opens for the volume shown: its root, or
  // on Windows the drive's current directory.
  QString start_directory() const;
};

}  // namespace app
