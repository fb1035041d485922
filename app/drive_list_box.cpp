#include "app/drive_list_box.h"

#ifdef _WIN32
#include <filesystem>
#endif

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace app {
namespace {

// "/", or "/media/usb [STICK]" where the volume has a name of its own.
QString volume_text(const QStorageInfo& volume) {
  const QString root = QDir::toNativeSeparators(volume.rootPath());
  const QString name = volume.displayName();
  return name == volume.rootPath() || name.isEmpty() ? root : root + QStringLiteral(" [") + name + QLatin1Char(']');
}

}  // namespace

DriveListBox::DriveListBox(QWidget* parent) : QComboBox(parent) {
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    // Some mounts are single files (a container's /etc/hosts): no directory to list.
    if (!volume.isValid() || !volume.isReady() || !QFileInfo(volume.rootPath()).isDir()) continue;
    addItem(volume_text(volume), volume.rootPath());
  }
  const QStorageInfo current(QDir::currentPath());
  int shown = findData(current.rootPath());
  if (shown < 0) {
    addItem(volume_text(current), current.rootPath());
    shown = count() - 1;
  }
  setCurrentIndex(shown);
}

QString DriveListBox::drive() const { return currentData().toString(); }

QString DriveListBox::start_directory() const {
  const QString root = drive();
#ifdef _WIN32
  // "C:" without a separator names the drive's current directory.
  if (root.size() >= 2 && root[1] == QLatin1Char(':')) {
    return QString::fromStdWString(std::filesystem::absolute(root.left(2).toStdWString()).wstring());
  }
#endif
  return root;
}

}  // namespace app
