#pragma once
// A group box as the panel's layout expects it: the frame's top line runs
// through the middle of the caption, which interrupts it, so the first
// control of each box, laid out below that line, stays clear of it. (Qt's
// own styles put the caption above the frame instead, which brings the
// line down onto those controls.)
#include <QGroupBox>

class TGroupBox : public QGroupBox {
 public:
  TGroupBox(const QString& caption, QWidget* parent);

  // Where the frame's top line runs, and where the caption is drawn, in the
  // box's coordinates.
  int FrameTop() const;
  QRect CaptionRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  struct OffsetKey {
    const QStyle* Style = nullptr;
    int TextHeight = 0;
    qreal Ratio = 0;
    QSize Size;
    bool operator==(const OffsetKey&) const = default;
  };
  OffsetKey offsetKey_;
  int offset_ = 0;
};
