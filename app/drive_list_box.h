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
  // The directory a directory list opens for the volume shown: the volume's
  // current directory. That of the volume the program started on is the
  // directory it started in, for the program's life; any other volume's is
  // its root (on Windows, the drive's current directory).
  QString start_directory() const;
  // Shows the volume that holds `dir` (the one with the longest root that
  // leads to it), without a change event: to follow a directory list back
  // after a volume could not be opened.
  void show_drive_of(const QString& dir);

 private:
  QString start_root_;
  QString start_dir_;
};

}  // namespace app
