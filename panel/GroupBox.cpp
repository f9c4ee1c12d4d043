#include "panel/GroupBox.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QStyleOptionGroupBox>
#include <QStylePainter>

TGroupBox::TGroupBox(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {}

int TGroupBox::FrameTop() const { return fontMetrics().height() / 2; }

QRect TGroupBox::CaptionRect() const {
  // Indented by as much as the line sits below the top: 8 pixels at the
  // design's 16-pixel text.
  const QFontMetrics metrics = fontMetrics();
  return QRect(FrameTop(), 0, metrics.horizontalAdvance(title()), metrics.height());
}

namespace {
// How far below the top of its rectangle the style draws a group box frame's
// top line (some styles leave room there for a caption of their own): the
// first row of a trial drawing that is not left transparent.
int StyleFrameOffset(const QStyle& style, const QStyleOptionFrame& frame, const QWidget* box) {
  const qreal ratio = box->devicePixelRatioF();
  QImage trial((frame.rect.size() * ratio).expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
  trial.setDevicePixelRatio(ratio);
  trial.fill(Qt::transparent);
  {
    QPainter painter(&trial);
    QStyleOptionFrame at = frame;
    at.rect.moveTopLeft(QPoint(0, 0));
    style.drawPrimitive(QStyle::PE_FrameGroupBox, &at, &painter, box);
  }
  for (int y = 0; y < trial.height(); ++y)
    for (int x = 0; x < trial.width(); ++x)
      if (qAlpha(trial.pixel(x, y)) != 0) return static_cast<int>(y / ratio);
  return 0;
}
}  // namespace

void TGroupBox::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionGroupBox box;
  initStyleOption(&box);

  QStyleOptionFrame frame;
  frame.QStyleOption::operator=(box);
  frame.features = box.features;
  frame.lineWidth = box.lineWidth;
  frame.midLineWidth = box.midLineWidth;
  frame.rect = rect();
  // The offset depends on the style, the font and the pixel ratio only.
  const OffsetKey key{style(), fontMetrics().height(), devicePixelRatioF(), frame.rect.size()};
  if (!(key == offsetKey_)) {
    offsetKey_ = key;
    offset_ = StyleFrameOffset(*style(), frame, this);
  }
  frame.rect.setTop(FrameTop() - offset_);
  const QRect caption = CaptionRect();
  painter.save();
  if (!title().isEmpty()) painter.setClipRegion(QRegion(rect()).subtracted(caption));
  painter.drawPrimitive(QStyle::PE_FrameGroupBox, frame);
  painter.restore();

  painter.drawItemText(caption, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, palette(), isEnabled(),
                       title(), QPalette::WindowText);
}
