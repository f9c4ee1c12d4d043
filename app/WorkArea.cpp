/*
 * Works out the part of a monitor left free for windows, from X11 properties where there is an X11
 * connection and from Qt's available geometry where there is none. DockStruts gathers the space
 * that visible windows reserve, and the strut overload of MonitorWorkArea cuts it from the
 * monitor. DeviceWorkArea feeds the one to the other and hands on the monitor's origin and scale
 * with the result. The logical overload rounds that area inwards, and InDevicePixels pairs both
 * forms to map edges back exactly. Nothing is kept between calls, so on X11 each one asks the
 * server again.
 */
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
  // A published area that misses this monitor leaves an empty rectangle here, which the last line
  // turns back into the whole monitor.
  QRect area = published.isEmpty() ? monitor : monitor & published;
  for (int k = 0; k < count; ++k) {
    const long* v = struts[k].Values;
    // Each side's strip in root coordinates; where it overlaps the monitor,
    // the area ends at the strip.
    const QRect left(0, int(v[4]), int(v[0]), int(v[5] - v[4] + 1));
    const QRect right(root.width() - int(v[1]), int(v[6]), int(v[1]), int(v[7] - v[6] + 1));
    const QRect top(int(v[8]), 0, int(v[9] - v[8] + 1), int(v[2]));
    // Right and bottom thicknesses count inwards from the root's far edges, not the monitor's.
    // With a 3840x1080 root, a bottom strut of 40 over columns 1920 to 3839 starts at row 1040, so
    // a monitor at x 1920 ends at row 1039 and one at x 0 is untouched.
    const QRect bottom(int(v[10]), root.height() - int(v[3]), int(v[11] - v[10] + 1), int(v[3]));
    // The max and min only ever shrink the area, so space already taken off by the published area
    // is not taken off twice.
    if (v[0] > 0 && left.intersects(area)) area.setLeft(std::max(area.left(), left.right() + 1));
    if (v[1] > 0 && right.intersects(area)) area.setRight(std::min(area.right(), right.left() - 1));
    if (v[2] > 0 && top.intersects(area)) area.setTop(std::max(area.top(), top.bottom() + 1));
    if (v[3] > 0 && bottom.intersects(area)) area.setBottom(std::min(area.bottom(), bottom.top() - 1));
  }
  return area.isEmpty() ? monitor : area;
}

namespace {
// The windows that may be docks: the managed clients, and the top-level
// windows with their children (a dock the manager holds in a frame of its
// own, as i3 does its bar, is not among its clients).
std::vector<xcb_window_t> Candidates(xcb_connection_t* c, xcb_window_t root) {
  std::vector<xcb_window_t> windows;
  for (uint32_t client : PropertyValues(c, root, Atom(c, "_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 4096))
    windows.push_back(client);
  const auto children = [c](xcb_window_t parent) {
    std::vector<xcb_window_t> out;
    if (xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, parent), nullptr)) {
      const xcb_window_t* w = xcb_query_tree_children(tree);
      out.assign(w, w + xcb_query_tree_children_length(tree));
      std::free(tree);
    }
    return out;
  };
  const std::vector<xcb_window_t> top = children(root);
  // Asked all at once, answered in one round trip.
  std::vector<xcb_query_tree_cookie_t> cookies;
  for (xcb_window_t w : top) cookies.push_back(xcb_query_tree(c, w));
  windows.insert(windows.end(), top.begin(), top.end());
  for (xcb_query_tree_cookie_t cookie : cookies)
    if (xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, cookie, nullptr)) {
      const xcb_window_t* w = xcb_query_tree_children(tree);
      windows.insert(windows.end(), w, w + xcb_query_tree_children_length(tree));
      std::free(tree);
    }
  // A window can be both a managed client and found in the tree; unique drops only adjacent
  // equals, hence the sort.
  std::sort(windows.begin(), windows.end());
  windows.erase(std::unique(windows.begin(), windows.end()), windows.end());
  return windows;
}

// The struts of the mapped windows that reserve space.
std::vector<Strut> DockStruts(xcb_connection_t* c, const xcb_screen_t& screen) {
  const std::vector<xcb_window_t> windows = Candidates(c, screen.root);
  const xcb_atom_t partial = Atom(c, "_NET_WM_STRUT_PARTIAL"), whole = Atom(c, "_NET_WM_STRUT");
  struct Asked {
    xcb_get_property_cookie_t Partial, Whole;
    xcb_get_window_attributes_cookie_t Attributes;
  };
  std::vector<Asked> asked;
  // All requests go out before the first reply is read, so the wait does not grow by a round trip
  // per window.
  for (xcb_window_t w : windows)
    asked.push_back({xcb_get_property(c, 0, w, partial, XCB_ATOM_CARDINAL, 0, 12),
                     xcb_get_property(c, 0, w, whole, XCB_ATOM_CARDINAL, 0, 4),
                     xcb_get_window_attributes(c, w)});
  const auto values = [c](xcb_get_property_cookie_t cookie) {
    std::vector<uint32_t> out;
    if (xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr)) {
      // An unset property, or one of another type, gives an empty vector, which fails the size
      // checks below. The value length is in bytes, hence the division by 4.
      if (reply->type == XCB_ATOM_CARDINAL && reply->format == 32) {
        const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        out.assign(data, data + xcb_get_property_value_length(reply) / 4);
      }
      std::free(reply);
    }
    return out;
  };
  std::vector<Strut> struts;
  for (const Asked& a : asked) {
    // Both replies are fetched even for a window that is then skipped, since an unclaimed reply
    // would stay queued in the connection.
    const std::vector<uint32_t> p = values(a.Partial), w = values(a.Whole);
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(c, a.Attributes, nullptr);
    const bool mapped = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(attributes);
    if (!mapped) continue;
    Strut strut;
    if (p.size() == 12) {
      std::copy(p.begin(), p.end(), strut.Values);
    } else if (w.size() == 4) {
      // Without the strips, each side spans the whole root.
      std::copy(w.begin(), w.end(), strut.Values);
      // The ends are at 5, 7, 9 and 11, and the starts stay 0 from Strut's initializer. Left and
      // right strips run down the height, top and bottom ones along the width.
      for (int side = 0; side < 4; ++side)
        strut.Values[5 + 2 * side] = (side < 2 ? screen.height_in_pixels : screen.width_in_pixels) - 1;
    } else {
      continue;
    }
    struts.push_back(strut);
  }
  return struts;
}
}  // namespace

namespace {
// The monitor's work area in device pixels, beside the monitor's origin and
// the scale; without X11, Qt's figure.
struct DeviceArea {
  QRect Area;
  QPoint Origin;
  qreal Ratio = 1;
};

DeviceArea DeviceWorkArea(const QScreen& screen) {
  // Logical and device pixels share the screen's origin.
  const qreal ratio = screen.devicePixelRatio();
  const QRect logical = screen.geometry();
  const QPoint origin = logical.topLeft();
  xcb_connection_t* c = X11Connection();
  if (!c) {
    const QRect a = screen.availableGeometry();
    return {QRect(origin + (QPointF(a.topLeft() - origin) * ratio).toPoint(),
                  (QSizeF(a.size()) * ratio).toSize()),
            origin, ratio};
  }
  const xcb_screen_t* rootScreen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const xcb_window_t root = rootScreen->root;
  // Only the size is scaled: 1280x720 at ratio 1.5 becomes 1920x1080 at the same origin.
  const QRect monitor(origin, (QSizeF(logical.size()) * ratio).toSize());

  QRect published;
  const std::vector<uint32_t> desktop =
      PropertyValues(c, root, Atom(c, "_NET_CURRENT_DESKTOP"), XCB_ATOM_CARDINAL, 1);
  const uint32_t index = desktop.empty() ? 0 : desktop[0];
  const std::vector<uint32_t> areas =
      PropertyValues(c, root, Atom(c, "_NET_WORKAREA"), XCB_ATOM_CARDINAL, 4 * 64);
  // Four values per desktop, so desktop 2 needs 12 and reads 8 to 11. Widening the index first
  // keeps a huge one from wrapping round to pass the test. Too short a list leaves published
  // empty.
  if (areas.size() >= 4 * (std::size_t(index) + 1)) {
    const uint32_t* a = &areas[4 * index];
    published = QRect(int(a[0]), int(a[1]), int(a[2]), int(a[3]));
  }

  const std::vector<Strut> struts = DockStruts(c, *rootScreen);
  return {
      MonitorWorkArea(monitor, published, QSize(rootScreen->width_in_pixels, rootScreen->height_in_pixels),
                      struts.data(), int(struts.size())),
      origin, ratio};
}
}  // namespace

QRect MonitorWorkArea(const QScreen& screen) {
  if (!X11Connection()) return screen.availableGeometry();
  const DeviceArea d = DeviceWorkArea(screen);
  const QRect& area = d.Area;
  // Back to logical pixels, rounded inwards so that nothing reserved is
  // covered.
  const auto in = [&](int device, bool up) {
    // The 1e-9 below keeps a quotient a hair off a whole number from losing a pixel. At ratio 1.5
    // from origin 0, a top edge at 40 gives 26.67 and rounds up to 27.
    const double offset = device / d.Ratio;
    return up ? int(std::ceil(offset - 1e-9)) : int(std::floor(offset + 1e-9));
  };
  const QPoint origin = d.Origin;
  const int left = origin.x() + in(area.left() - origin.x(), true);
  const int top = origin.y() + in(area.top() - origin.y(), true);
  const int right = origin.x() + in(area.right() + 1 - origin.x(), false);
  const int bottom = origin.y() + in(area.bottom() + 1 - origin.y(), false);
  return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

QRect MonitorWorkAreaInDevicePixels(const QScreen& screen) { return DeviceWorkArea(screen).Area; }

QRect InDevicePixels(const QRect& logical, const QScreen& screen) {
  const DeviceArea d = DeviceWorkArea(screen);
  const QRect area = MonitorWorkArea(screen);
  // Edges as coordinates between pixels: left and top, right + 1, bottom + 1.
  const auto edge = [&](int value, int origin, int areaStart, int areaEnd, int deviceStart, int deviceEnd) {
    // Scaling alone would miss the edge: logical 27 at ratio 1.5 gives 40.5 and rounds to 41,
    // though the device area starts at 40.
    if (value == areaStart) return deviceStart;
    if (value == areaEnd) return deviceEnd;
    return origin + int(std::lround((value - origin) * d.Ratio));
  };
  const int left =
      edge(logical.left(), d.Origin.x(), area.left(), area.right() + 1, d.Area.left(), d.Area.right() + 1);
  // Passing right + 1 gives neighbours the same shared edge, so they round alike and leave no gap
  // or overlap.
  const int right = edge(logical.right() + 1, d.Origin.x(), area.left(), area.right() + 1, d.Area.left(),
                         d.Area.right() + 1);
  const int top =
      edge(logical.top(), d.Origin.y(), area.top(), area.bottom() + 1, d.Area.top(), d.Area.bottom() + 1);
  const int bottom = edge(logical.bottom() + 1, d.Origin.y(), area.top(), area.bottom() + 1, d.Area.top(),
                          d.Area.bottom() + 1);
  return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

}  // namespace quelmar
