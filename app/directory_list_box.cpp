#include "app/directory_list_box.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QListWidgetItem>
#include <QPainter>
#include <QPalette>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyledItemDelegate>

#include "app/folder_icons.h"
#include "app/window_text.h"

namespace app {
namespace {

constexpr int path_role = Qt::UserRole;
constexpr int depth_role = Qt::UserRole + 1;
constexpr int indent_per_level = 8;

// Indents each entry by its depth below the root, so the opened directory
// and its subdirectories read as a tree. The highlighted entry is shown
// plainly only while the list has the focus, with a dotted focus frame as
// well; without the focus its highlight is muted, so the focus can be seen
// to be elsewhere.
class DirectoryEntryDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem entry(option);
    entry.rect.adjust(indent(index), 0, 0, 0);
    const bool focus_here = option.widget != nullptr && option.widget->hasFocus();
    const bool focused_entry = focus_here && (option.state & QStyle::State_HasFocus);
    // The style's own focus frame is nearly invisible; ours is drawn below.
    entry.state &= ~QStyle::State_HasFocus;
    if (!focus_here) mute_highlight(entry.palette);
    QStyledItemDelegate::paint(painter, entry, index);
    if (focused_entry) draw_focus_frame(*painter, entry);
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return QStyledItemDelegate::sizeHint(option, index) + QSize(indent(index), 0);
  }

 private:
  static int indent(const QModelIndex& index) { return index.data(depth_role).toInt() * indent_per_level; }

  static void mute_highlight(QPalette& palette) {
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
      const QColor highlight = palette.color(group, QPalette::Highlight);
      const QColor base = palette.color(group, QPalette::Base);
      // A quarter of the highlight over the list's ground.
      const QColor muted((highlight.red() + 3 * base.red()) / 4, (highlight.green() + 3 * base.green()) / 4,
                         (highlight.blue() + 3 * base.blue()) / 4);
      palette.setColor(group, QPalette::Highlight, muted);
      palette.setColor(group, QPalette::HighlightedText, palette.color(group, QPalette::Text));
    }
  }

  static void draw_focus_frame(QPainter& painter, const QStyleOptionViewItem& entry) {
    const bool selected = entry.state & QStyle::State_Selected;
    painter.save();
    QPen pen(entry.palette.color(selected ? QPalette::HighlightedText : QPalette::Text), 1.0, Qt::DotLine);
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(entry.rect).adjusted(0.5, 0.5, -0.5, -0.5));
    painter.restore();
  }
};

// The list box's frame drawn once more over its contents, on whole device
// pixels. At a fractional scale (150 %) the contents, rounded to whole
// device pixels, can cover the frame's last row, and a side that ends
// within a device pixel gets its line on two; drawn here, every side is
// one line of the same width, on the last device pixels wholly inside the
// list, and a pixel the list covers only in part shows the window behind.
class FrameOverlay : public QWidget {
 public:
  FrameOverlay(QWidget& list, std::function<void(QPainter&)> paint_frame)
      : QWidget(&list), paint_frame_(std::move(paint_frame)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const qreal scale = devicePixelRatioF();
    const QColor line = frame_colour();
    const QColor behind = parentWidget()->palette().color(QPalette::Window);
    // The list's place in device pixels of its window, where pixels are whole.
    const QPointF origin = QPointF(mapTo(window(), QPoint(0, 0))) * scale;
    const qreal right_edge = origin.x() + width() * scale;
    const qreal bottom_edge = origin.y() + height() * scale;
    const int left = int(std::ceil(origin.x() - 1e-6));
    const int top = int(std::ceil(origin.y() - 1e-6));
    const int right = int(std::floor(right_edge + 1e-6));  // one past the last whole pixel
    const int bottom = int(std::floor(bottom_edge + 1e-6));
    const int width_of_line = std::max(1, int(scale));
    painter.resetTransform();
    painter.scale(1 / scale, 1 / scale);
    painter.translate(-origin);
    // Pixels the list covers in part.
    const int outer_left = int(std::floor(origin.x())), outer_top = int(std::floor(origin.y()));
    const int outer_right = int(std::ceil(right_edge)), outer_bottom = int(std::ceil(bottom_edge));
    if (left > outer_left) painter.fillRect(QRect(outer_left, outer_top, left - outer_left, outer_bottom - outer_top), behind);
    if (top > outer_top) painter.fillRect(QRect(outer_left, outer_top, outer_right - outer_left, top - outer_top), behind);
    if (outer_right > right) painter.fillRect(QRect(right, outer_top, outer_right - right, outer_bottom - outer_top), behind);
    if (outer_bottom > bottom) painter.fillRect(QRect(outer_left, bottom, outer_right - outer_left, outer_bottom - bottom), behind);
    painter.fillRect(QRect(left, top, right - left, width_of_line), line);
    painter.fillRect(QRect(left, bottom - width_of_line, right - left, width_of_line), line);
    painter.fillRect(QRect(left, top, width_of_line, bottom - top), line);
    painter.fillRect(QRect(right - width_of_line, top, width_of_line, bottom - top), line);
  }

 private:
  // The colour of the style's frame, as it draws it at 100 %.
  QColor frame_colour() const {
    QImage sample(16, 16, QImage::Format_ARGB32_Premultiplied);
    sample.fill(parentWidget()->palette().color(QPalette::Base));
    {
      QPainter painter(&sample);
      paint_frame_(painter);
    }
    return sample.pixelColor(0, 8);
  }

  std::function<void(QPainter&)> paint_frame_;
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

// The errno value that keeps `dir` from being listed, or 0.
int listing_error(const QString& dir) {
  std::error_code error;
  // From UTF-8 as such: a narrow string would be taken in the system's code
  // page on Windows, which has no place for most names.
  const QByteArray utf8 = dir.toUtf8();
  const std::filesystem::path path(std::u8string(reinterpret_cast<const char8_t*>(utf8.constData()), utf8.size()));
  if (!std::filesystem::is_directory(path, error)) return error ? error.value() : (std::filesystem::exists(path, error) ? ENOTDIR : ENOENT);
  std::filesystem::directory_iterator listing(path, error);
  if (error) return error.value();
  return QFileInfo(dir).isReadable() ? 0 : EACCES;
}

QString entry_text(const QString& dir) {
  const QDir d(dir);
  return d.isRoot() ? QDir::toNativeSeparators(d.absolutePath()) : d.dirName();
}

}  // namespace

DirectoryListBox::DirectoryListBox(platform::MessageService& messages, QWidget* parent)
    : QListWidget(parent),
      messages_(&messages),
      open_icon_(folder_icon(Folder::open)),
      closed_icon_(folder_icon(Folder::closed)) {
  setItemDelegate(new DirectoryEntryDelegate(this));
  // The drawn icons take any size; a list box shows them small.
  setIconSize(QSize(16, 16));
  frame_overlay_ = new FrameOverlay(*this, [this](QPainter& painter) {
    QStyleOptionFrame frame;
    initStyleOption(&frame);
    frame.rect = QRect(0, 0, 16, 16);
    style()->drawControl(QStyle::CE_ShapedFrame, &frame, &painter, this);
  });
  frame_overlay_->setGeometry(rect());
  frame_overlay_->raise();
  setSelectionMode(QAbstractItemView::SingleSelection);
  connect(this, &QListWidget::itemDoubleClicked, this, &DirectoryListBox::open_entry);
}

QString DirectoryListBox::path() const { return QDir::toNativeSeparators(path_); }

void DirectoryListBox::set_path(const QString& dir) {
  const QString opened = QDir::cleanPath(QFileInfo(dir).absoluteFilePath());
  if (const int error = listing_error(opened)) {
    throw std::runtime_error(unreadable_directory_text(QDir::toNativeSeparators(opened).toStdString(), error));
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

void DirectoryListBox::resizeEvent(QResizeEvent* event) {
  QListWidget::resizeEvent(event);
  frame_overlay_->setGeometry(rect());
}

void DirectoryListBox::focusInEvent(QFocusEvent* event) {
  QListWidget::focusInEvent(event);
  viewport()->update();
}

void DirectoryListBox::focusOutEvent(QFocusEvent* event) {
  QListWidget::focusOutEvent(event);
  viewport()->update();
}

QItemSelectionModel::SelectionFlags DirectoryListBox::selectionCommand(const QModelIndex& index,
                                                                     const QEvent* event) const {
  if (!index.isValid()) return QItemSelectionModel::NoUpdate;
  // Ctrl+click would take the highlight off the highlighted entry.
  const QItemSelectionModel::SelectionFlags command = QListWidget::selectionCommand(index, event);
  if (command == QItemSelectionModel::NoUpdate) return command;
  return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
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
    // What is listed may have gone since it was read: the list is read anew.
    try {
      set_path(path_);
    } catch (const std::exception&) {
      // The opened directory itself has gone; the list stays as it was.
    }
  }
}

void DirectoryListBox::add_entry(const QString& dir, const QString& text, int depth, bool opened) {
  auto* entry = new QListWidgetItem(opened ? open_icon_ : closed_icon_, text, this);
  entry->setData(path_role, dir);
  entry->setData(depth_role, depth);
}

}  // namespace app
