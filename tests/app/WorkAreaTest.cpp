// The work area of one monitor from X11's figures: the manager's published
// area cut to the monitor, less the struts of the docks that reach into it;
// docks on another monitor leave it whole.
#include <QtTest>

#include "app/WorkArea.h"

using quelmar::Strut;
Q_DECLARE_METATYPE(quelmar::Strut)

namespace {
// left, right, top, bottom, left_start_y, left_end_y, right_start_y,
// right_end_y, top_start_x, top_end_x, bottom_start_x, bottom_end_x
Strut Partial(std::initializer_list<long> values) {
  Strut s;
  std::copy(values.begin(), values.end(), s.Values);
  return s;
}
}  // namespace

class WorkAreaTest : public QObject {
  Q_OBJECT

 private slots:
  void area_data() {
    QTest::addColumn<QRect>("monitor");
    QTest::addColumn<QRect>("published");
    QTest::addColumn<QList<Strut>>("struts");
    QTest::addColumn<QRect>("area");
    const QRect right(1280, 0, 1280, 1080), left(0, 0, 1280, 1080);
    QTest::newRow("one monitor, nothing reserved")
        << QRect(0, 0, 1024, 768) << QRect() << QList<Strut>{} << QRect(0, 0, 1024, 768);
    QTest::newRow("one monitor, the manager's area")
        << QRect(0, 0, 1024, 768) << QRect(0, 0, 1024, 748) << QList<Strut>{} << QRect(0, 0, 1024, 748);
    // The published area spans both monitors and says nothing of either.
    QTest::newRow("bottom panel on the primary, area of the whole desktop")
        << right << QRect(0, 0, 2560, 1080)
        << QList<Strut>{Partial({0, 0, 0, 30, 0, 0, 0, 0, 0, 0, 1280, 2559})} << QRect(1280, 0, 1280, 1050);
    QTest::newRow("top panel on the primary")
        << right << QRect() << QList<Strut>{Partial({0, 0, 27, 0, 0, 0, 0, 0, 1280, 2559, 0, 0})}
        << QRect(1280, 27, 1280, 1053);
    QTest::newRow("top panel on the other monitor")
        << right << QRect() << QList<Strut>{Partial({0, 0, 27, 0, 0, 0, 0, 0, 0, 1279, 0, 0})} << right;
    QTest::newRow("a dock on the left of the left monitor")
        << left << QRect() << QList<Strut>{Partial({48, 0, 0, 0, 0, 1079, 0, 0, 0, 0, 0, 0})}
        << QRect(48, 0, 1232, 1080);
    QTest::newRow("a dock on the right edge of the root, the right monitor")
        << right << QRect() << QList<Strut>{Partial({0, 60, 0, 0, 0, 0, 0, 1079, 0, 0, 0, 0})}
        << QRect(1280, 0, 1220, 1080);
    QTest::newRow("two docks") << right << QRect()
                               << QList<Strut>{Partial({0, 0, 27, 0, 0, 0, 0, 0, 1280, 2559, 0, 0}),
                                               Partial({0, 0, 0, 30, 0, 0, 0, 0, 0, 0, 1280, 2559})}
                               << QRect(1280, 27, 1280, 1023);
  }
  void area() {
    QFETCH(QRect, monitor);
    QFETCH(QRect, published);
    QFETCH(QList<Strut>, struts);
    QFETCH(QRect, area);
    QCOMPARE(
        quelmar::MonitorWorkArea(monitor, published, QSize(2560, 1080), struts.data(), int(struts.size())),
        area);
  }
};

QTEST_GUILESS_MAIN(WorkAreaTest)
#include "WorkAreaTest.moc"
