#include "app/AppIcon.h"

#include <QPainter>
#include <QPixmap>

namespace quelmar {

namespace {
QPixmap Draw(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::black);
  QPainter p(&pixmap);
  p.scale(size / 32.0, size / 32.0);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(128, 128, 128));
  p.drawRect(2, 3, 28, 2);    // top plate
  p.drawRect(2, 27, 10, 2);   // left floor plate
  p.setBrush(QColor(0, 0, 255));
  p.drawRect(14, 27, 3, 2);   // cathode
  p.setBrush(QColor(255, 0, 0));
  p.drawRect(20, 27, 10, 2);  // anode
  p.setBrush(QColor(80, 140, 255));
  p.setRenderHint(QPainter::Antialiasing);
  for (const QPointF c : {QPointF(8, 22), QPointF(12, 16), QPointF(18, 13), QPointF(23, 18)})
    p.drawEllipse(c, 1.6, 1.6);
  return pixmap;
}
}  // namespace

QIcon AppIcon() {
  QIcon icon;
  for (int size : {16, 32, 48}) icon.addPixmap(Draw(size));
  return icon;
}

}  // namespace quelmar
