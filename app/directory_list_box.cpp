#include "app/directory_list_box.h"

#include <stdexcept>

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QListWidgetItem>
#include <QStringList>
#include <QStyle>
#include <QStyledItemDelegate>

namespace app {
namespace {

constexpr int path_role = Qt::UserRole;
constexpr int depth_role = Qt::UserRole + 1;
constexpr int indent_per_level = 8;

// Indents each entry by its depth below the root, so the opened directory
// and its subdirectories read as a tree.
class DepthIndentDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem indented(option);
    indented.rect.adjust(indent(index), 0, 0, 0);
    QStyledItemDelegate::paint(painter, indented, index);
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return QStyledItemDelegate::sizeHint(option, index) + QSize(indent(index), 0);
  }

 private:
  static int indent(const QModelIndex& index) { return index.data(depth_role).toInt() * indent_per_level; }
};

// `dir` and its ancestors, the root first.
QStringList root_down(const QString& dir) {
  QStringList chain;
  QDir walker(dir);
  for (;;) {
    chain.prepend(walker.absolutePath());
    if (walker.isRoot() || !walker.cdUp()) break;
  }
  return chain;
}

QString entry_text(const QString& dir) {
  const QDir d(dir);
  return d.isRoot() ? QDir::toNativeSeparators(d.absolutePath()) : d.dirName();
}

}  // namespace

DirectoryListBox::DirectoryListBox(platform::MessageService& messages, QWidget* parent)
    : QListWidget(parent), messages_(&messages) {
  setItemDelegate(new DepthIndentDelegate(this));
  setSelectionMode(QAbstractItemView::SingleSelection);
  connect(this, &QListWidget::itemDoubleClicked, this, &DirectoryListBox::open_entry);
}

QString DirectoryListBox::path() const { return QDir::toNativeSeparators(path_); }

void DirectoryListBox::set_path(const QString& dir) {
  const QString opened = QDir::cleanPath(QFileInfo(dir).absoluteFilePath());
  const QFileInfo info(opened);
  if (!info.isDir() || !info.isReadable()) {
    throw std::runtime_error("can't read the directory " + QDir::toNativeSeparators(opened).toStdString());
  }
  const QFileInfoList subdirs =
      QDir(opened).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);

  clear();
  const QStringList chain = root_down(opened);
  for (int depth = 0; depth < chain.size(); ++depth) {
    add_entry(chain[depth], entry_text(chain[depth]), depth, true);
  }
  QListWidgetItem* opened_item = item(count() - 1);
  for (const QFileInfo& sub : subdirs) {
    add_entry(sub.absoluteFilePath(), sub.fileName(), chain.size(), false);
  }
  path_ = opened;
  setCurrentItem(opened_item);
  scrollToItem(opened_item);
}

void DirectoryListBox::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem() != nullptr) {
    open_entry(currentItem());
    event->accept();
    return;
  }
  QListWidget::keyPressEvent(event);
}

void DirectoryListBox::open_entry(QListWidgetItem* entry) {
  try {
    set_path(entry->data(path_role).toString());
  } catch (const std::exception& error) {
    messages_->show(error.what());
  }
}

void DirectoryListBox::add_entry(const QString& dir, const QString& text, int depth, bool opened) {
  const QIcon icon = style()->standardIcon(opened ? QStyle::SP_DirOpenIcon : QStyle::SP_DirClosedIcon);
  auto* entry = new QListWidgetItem(icon, text, this);
  entry->setData(path_role, dir);
  entry->setData(depth_role, depth);
}

}  // namespace app
