#include "app/WorkArea.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/X11Properties.h"

namespace quelmar {

QRect MonitorWorkArea(const QRect& monitor, const QRect& published, const QSize& root, const Strut* struts,
                      int count) {
  QRect area = published.isEmpty() ? monitor : monitor & published;
  for (int k = 0; k < count; ++k) {
    const long* v = struts[k].Values;
    // Each side's strip in root coordinates; where it overlaps the monitor,
    // the area ends at the strip.
    const QRect left(0, int(v[4]), int(v[0]), int(v[5] - v[4] + 1));
    const QRect right(root.width() - int(v[1]), int(v[6]), int(v[1]), int(v[7] - v[6] + 1));
    const QRect top(int(v[8]), 0, int(v[9] - v[8] + 1), int(v[2]));
    const QRect bottom(int(v[10]), root.height() - int(v[3]), int(v[11] - v[10] + 1), int(v[3]));
    if (v[0] > 0 && left.intersects(area)) area.setLeft(std::max(area.left(), left.right() + 1));
    if (v[1] > 0 && right.intersects(area)) area.setRight(std::min(area.right(), right.left() - 1));
    if (v[2] > 0 && top.intersects(area)) area.setTop(std::max(area.top(), top.bottom() + 1));
    if (v[3] > 0 && bottom.intersects(area)) area.setBottom(std::min(area.bottom(), bottom.top() - 1));
  }
  return area.isEmpty() ? monitor : area;
}

QRect MonitorWorkArea(const QScreen& screen) {
  xcb_connection_t* c = X11Connection();
  if (!c) return screen.availableGeometry();
  const xcb_screen_t* rootScreen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const xcb_window_t root = rootScreen->root;

  // Logical and device pixels share the screen's origin.
  const qreal ratio = screen.devicePixelRatio();
  const QRect logical = screen.geometry();
  const QRect monitor(logical.topLeft(), (QSizeF(logical.size()) * ratio).toSize());

  QRect published;
  const std::vector<uint32_t> desktop =
      PropertyValues(c, root, Atom(c, "_NET_CURRENT_DESKTOP"), XCB_ATOM_CARDINAL, 1);
  const uint32_t index = desktop.empty() ? 0 : desktop[0];
  const std::vector<uint32_t> areas =
      PropertyValues(c, root, Atom(c, "_NET_WORKAREA"), XCB_ATOM_CARDINAL, 4 * 64);
  if (areas.size() >= 4 * (std::size_t(index) + 1)) {
    const uint32_t* a = &areas[4 * index];
    published = QRect(int(a[0]), int(a[1]), int(a[2]), int(a[3]));
  }

  std::vector<Strut> struts;
  const xcb_atom_t partial = Atom(c, "_NET_WM_STRUT_PARTIAL"), whole = Atom(c, "_NET_WM_STRUT");
  for (uint32_t client : PropertyValues(c, root, Atom(c, "_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 4096)) {
    std::vector<uint32_t> v = PropertyValues(c, client, partial, XCB_ATOM_CARDINAL, 12);
    Strut strut;
    if (v.size() == 12) {
      std::copy(v.begin(), v.end(), strut.Values);
    } else if (v = PropertyValues(c, client, whole, XCB_ATOM_CARDINAL, 4); v.size() == 4) {
      // Without the strips, each side spans the whole root.
      std::copy(v.begin(), v.end(), strut.Values);
      for (int side = 0; side < 4; ++side)
        strut.Values[5 + 2 * side] =
            (side < 2 ? rootScreen->height_in_pixels : rootScreen->width_in_pixels) - 1;
    } else {
      continue;
    }
    struts.push_back(strut);
  }

  const QRect area =
      MonitorWorkArea(monitor, published, QSize(rootScreen->width_in_pixels, rootScreen->height_in_pixels),
                      struts.data(), int(struts.size()));
  // Back to logical pixels, rounded inwards so that nothing reserved is
  // covered.
  const auto in = [&](int device, bool up) {
    const double offset = device / ratio;
    return up ? int(std::ceil(offset - 1e-9)) : int(std::floor(offset + 1e-9));
  };
  const QPoint origin = logical.topLeft();
  const int left = origin.x() + in(area.left() - origin.x(), true);
  const int top = origin.y() + in(area.top() - origin.y(), true);
  const int right = origin.x() + in(area.right() + 1 - origin.x(), false);
  const int bottom = origin.y() + in(area.bottom() + 1 - origin.y(), false);
  return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

}  // namespace quelmar
