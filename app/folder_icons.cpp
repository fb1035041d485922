#include "app/folder_icons.h"

#include <QColor>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

namespace app {
namespace {

struct Colours {
  QColor outline;
  QColor back;
  QColor front;
};

Colours colours(QIcon::Mode mode) {
  if (mode == QIcon::Disabled) return {QColor(0x9a, 0x9a, 0x9a), QColor(0xc8, 0xc8, 0xc8), QColor(0xdc, 0xdc, 0xdc)};
  return {QColor(0x8a, 0x64, 0x10), QColor(0xd9, 0xa8, 0x2e), QColor(0xf6, 0xd6, 0x6e)};
}

// Paints the folder on a 16 x 16 grid scaled to the rect, so that it stays
// sharp at any size and scale.
class FolderEngine final : public QIconEngine {
 public:
  explicit FolderEngine(Folder kind) : kind_(kind) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
    const Colours c = colours(mode);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const qreal side = qMin(rect.width(), rect.height());
    painter->translate(rect.x() + (rect.width() - side) / 2.0, rect.y() + (rect.height() - side) / 2.0);
    painter->scale(side / 16.0, side / 16.0);
    QPen pen(c.outline, 1.0);
    pen.setJoinStyle(Qt::MiterJoin);
    painter->setPen(pen);

    // The back of the folder with its tab.
    QPainterPath back;
    back.moveTo(1.5, 3.5);
    back.lineTo(6.0, 3.5);
    back.lineTo(7.5, 5.0);
    back.lineTo(14.5, 5.0);
    back.lineTo(14.5, 13.5);
    back.lineTo(1.5, 13.5);
    back.closeSubpath();
    painter->setBrush(kind_ == Folder::open ? c.back : c.front);
    painter->drawPath(back);

    if (kind_ == Folder::open) {
      // A sheet in the folder and the front flap folded down and out.
      painter->setBrush(Qt::white);
      painter->drawRect(QRectF(3.5, 6.0, 9.0, 5.0));
      painter->setBrush(c.front);
      painter->drawPolygon(QPolygonF({QPointF(4.0, 8.0), QPointF(15.5, 8.0), QPointF(13.0, 13.5), QPointF(1.5, 13.5)}));
    } else {
      // The closed flap's upper edge.
      painter->drawLine(QPointF(1.5, 6.5), QPointF(14.5, 6.5));
    }
    painter->restore();
  }

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    QPixmap image(size);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paint(&painter, QRect(QPoint(0, 0), size), mode, state);
    return image;
  }

  QIconEngine* clone() const override { return new FolderEngine(kind_); }

 private:
  Folder kind_;
};

}  // namespace

QIcon folder_icon(Folder kind) { return QIcon(new FolderEngine(kind)); }

}  // namespace app
