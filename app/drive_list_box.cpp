#include "app/drive_list_box.h"

#ifdef _WIN32
#include <filesystem>
#endif

#include <QDir>
#include <QFileInfo>
#include <QSignalBlocker>
#include <QStorageInfo>

namespace app {
namespace {

// "/", or "/media/usb [STICK]" where the volume has a name of its own.
QString volume_text(const QStorageInfo& volume) {
  const QString root = QDir::toNativeSeparators(volume.rootPath());
  const QString name = volume.displayName();
  return name == volume.rootPath() || name.isEmpty() ? root : root + QStringLiteral(" [") + name + QLatin1Char(']');
}

#ifdef _WIN32
constexpr Qt::CaseSensitivity path_case = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity path_case = Qt::CaseSensitive;
#endif

// Whether `dir` is `root` or lies below it; both absolute.
bool leads_to(const QString& root, const QString& dir) {
  const QString r = QDir::cleanPath(QDir::fromNativeSeparators(root));
  const QString d = QDir::cleanPath(QDir::fromNativeSeparators(dir));
  if (d.compare(r, path_case) == 0) return true;
  const QString prefix = r.endsWith(QLatin1Char('/')) ? r : r + QLatin1Char('/');
  return d.startsWith(prefix, path_case);
}

}  // namespace

DriveListBox::DriveListBox(QWidget* parent)
    : QComboBox(parent), start_dir_(QDir::currentPath()) {
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    // Some mounts are single files (a container's /etc/hosts): no directory to list.
    if (!volume.isValid() || !volume.isReady() || !QFileInfo(volume.rootPath()).isDir()) continue;
    addItem(volume_text(volume), volume.rootPath());
  }
  const QStorageInfo current(start_dir_);
  start_root_ = current.rootPath();
  int shown = findData(start_root_);
  if (shown < 0) {
    addItem(volume_text(current), start_root_);
    shown = count() - 1;
  }
  setCurrentIndex(shown);
}

QString DriveListBox::drive() const { return currentData().toString(); }

QString DriveListBox::start_directory() const {
  const QString root = drive();
  if (root == start_root_) return start_dir_;
#ifdef _WIN32
  // "C:" without a separator names the drive's current directory. A volume
  // mounted in a folder of another drive opens at that folder.
  if (root.size() >= 2 && root[1] == QLatin1Char(':') && QDir(root).isRoot()) {
    return QString::fromStdWString(std::filesystem::absolute(root.left(2).toStdWString()).wstring());
  }
#endif
  return root;
}

void DriveListBox::show_drive_of(const QString& dir) {
  int best = -1;
  qsizetype best_length = -1;
  for (int i = 0; i < count(); ++i) {
    const QString root = itemData(i).toString();
    if (root.size() > best_length && leads_to(root, dir)) {
      best = i;
      best_length = root.size();
    }
  }
  if (best < 0) return;
  const QSignalBlocker quiet(this);
  setCurrentIndex(best);
}

}  // namespace app
