/*
 * Reads where a window and its frame stand on the X server, asks for a new position and size, and
 * reports events that may have changed them. A caller sets up the watch once. Its callback can
 * then query the server and, if the frame is wrong, send a request, whose outcome shows only in
 * later events and queries. Positions are device pixels from the root window's corner, and no
 * geometry is kept between calls. Without an X connection or a native window, queries return
 * nothing and requests and watches do nothing.
 */
#include "app/ServerFrame.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QObject>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "app/X11Properties.h"

namespace quelmar {

namespace {
// Comes from the setup data the connection already holds, so it costs no round trip.
xcb_window_t RootOf(xcb_connection_t* c) { return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root; }

// Owns one xcb reply, which the library allocates with malloc and leaves to the caller to free. A
// null reply means the request failed. Do not copy a Freed: both copies would free the same reply.
template <typename Reply>
struct Freed {
  Reply* R;
  ~Freed() { std::free(R); }
  explicit operator bool() const { return R != nullptr; }
  Reply* operator->() const { return R; }
};

// The window's ancestor just below the root: the manager's frame, or the
// window itself when nothing framed it.
xcb_window_t TopLevel(xcb_connection_t* c, xcb_window_t window, xcb_window_t root) {
  // Climbs one parent per round trip. For a client inside a decoration inside a frame, the third
  // query finds the root as parent and the frame is returned. The limit of 8 bounds the waiting,
  // and a failed query returns the window reached so far.
  for (int depth = 0; depth < 8; ++depth) {
    Freed<xcb_query_tree_reply_t> tree{xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr)};
    if (!tree || tree->parent == root || tree->parent == XCB_WINDOW_NONE) return window;
    window = tree->parent;
  }
  return window;
}

// Watches the X events of one window, handing each on as it comes, before
// Qt has seen it.
class Watch : public QObject, public QAbstractNativeEventFilter {
 public:
  Watch(xcb_window_t window, QObject& owner, std::function<void()> changed)
      : QObject(&owner), window_(window), changed_(std::move(changed)) {
    QCoreApplication::instance()->installNativeEventFilter(this);
  }
  ~Watch() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    bool ours = false;
    // The top bit marks events sent by another client. Window managers announce moves with such
    // ConfigureNotify events, so the bit is masked off and they count too.
    switch (event->response_type & 0x7f) {
      case XCB_CONFIGURE_NOTIFY:
        ours = reinterpret_cast<const xcb_configure_notify_event_t*>(event)->window == window_;
        break;
      case XCB_REPARENT_NOTIFY:
        ours = reinterpret_cast<const xcb_reparent_notify_event_t*>(event)->window == window_;
        break;
      case XCB_MAP_NOTIFY:
        ours = reinterpret_cast<const xcb_map_notify_event_t*>(event)->window == window_;
        break;
      case XCB_EXPOSE: ours = reinterpret_cast<const xcb_expose_event_t*>(event)->window == window_; break;
      case XCB_PROPERTY_NOTIFY:
        // The extents, and the manager's own state, set as it takes a
        // window on.
        ours = reinterpret_cast<const xcb_property_notify_event_t*>(event)->window == window_;
        break;
      default: break;
    }
    if (ours) changed_();
    // False passes the event on to Qt, which still needs it.
    return false;
  }

 private:
  xcb_window_t window_;
  std::function<void()> changed_;
};
}  // namespace

bool ServerFramesKnown() { return X11Connection() != nullptr; }

std::optional<ServerFrame> ServerFrameOf(QWindow& window) {
  xcb_connection_t* c = X11Connection();
  // The handle is tested first because winId() would create a native window where there is none.
  if (!c || !window.handle()) return std::nullopt;
  const xcb_window_t id = static_cast<xcb_window_t>(window.winId());
  const xcb_window_t root = RootOf(c);
  const xcb_atom_t extentsAtom = Atom(c, "_NET_FRAME_EXTENTS");
  const xcb_atom_t checkAtom = Atom(c, "_NET_SUPPORTING_WM_CHECK");
  // Asked all at once, answered in one round trip.
  const auto attributesCookie = xcb_get_window_attributes(c, id);
  const auto geometryCookie = xcb_get_geometry(c, id);
  // The geometry's own x and y are relative to the parent, which may be the frame; translating the
  // client's corner 0, 0 gives its place on the root.
  const auto placeCookie = xcb_translate_coordinates(c, id, root, 0, 0);
  const auto extentsCookie = xcb_get_property(c, 0, id, extentsAtom, XCB_ATOM_CARDINAL, 0, 4);
  const auto checkCookie = xcb_get_property(c, 0, root, checkAtom, XCB_ATOM_WINDOW, 0, 1);
  // All five replies are collected before any early return, since an uncollected one would stay
  // queued in the connection.
  Freed<xcb_get_window_attributes_reply_t> attributes{
      xcb_get_window_attributes_reply(c, attributesCookie, nullptr)};
  Freed<xcb_get_geometry_reply_t> geometry{xcb_get_geometry_reply(c, geometryCookie, nullptr)};
  Freed<xcb_translate_coordinates_reply_t> place{xcb_translate_coordinates_reply(c, placeCookie, nullptr)};
  Freed<xcb_get_property_reply_t> extents{xcb_get_property_reply(c, extentsCookie, nullptr)};
  Freed<xcb_get_property_reply_t> check{xcb_get_property_reply(c, checkCookie, nullptr)};
  if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE || !geometry || !place)
    return std::nullopt;

  const bool manager = check && check->type == XCB_ATOM_WINDOW && xcb_get_property_value_length(check.R) == 4;
  ServerFrame frame{QRect(place->dst_x, place->dst_y, geometry->width, geometry->height), QMargins(),
                    manager};
  if (extents && extents->type == XCB_ATOM_CARDINAL && extents->format == 32 &&
      xcb_get_property_value_length(extents.R) == 16) {
    const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(extents.R));
    // left, right, top, bottom
    frame.Extents = QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
    return frame;
  }
  const xcb_window_t top = TopLevel(c, id, root);
  if (top == id) return manager ? std::nullopt : std::optional(frame);  // not framed yet, or never
  Freed<xcb_get_geometry_reply_t> outer{xcb_get_geometry_reply(c, xcb_get_geometry(c, top), nullptr)};
  if (!outer) return std::nullopt;
  // X leaves the border out of width and height but places x and y at its outer corner, so it is
  // added twice to each size.
  const QRect f(outer->x, outer->y, outer->width + 2 * outer->border_width,
                outer->height + 2 * outer->border_width);
  // A client at 104, 128 sized 800 by 600, in a frame at 100, 100 sized 808 by 632, gives left 4,
  // top 28, right 4, bottom 4.
  frame.Extents = QMargins(frame.Client.left() - f.left(), frame.Client.top() - f.top(),
                           f.right() - frame.Client.right(), f.bottom() - frame.Client.bottom());
  return frame;
}

namespace {
// The size hints as the request needs them: north-west gravity, whatever
// Qt's last move of the client left, and no resize increments (which Qt sets
// at fractional scales, and which a manager would round the size to). The
// manager reads them before the request that follows.
void HintsForRequest(xcb_connection_t* c, xcb_window_t window, const QPoint& position, const QSize& size) {
  enum : uint32_t { UserPosition = 1, UserSize = 2, ResizeIncrement = 64, BaseSize = 256, Gravity = 512 };
  constexpr uint32_t NorthWest = 1;
  std::vector<uint32_t> hints =
      PropertyValues(c, window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 18);
  // A missing or shorter property is padded with zeros, so the indexes up to 17 are valid.
  hints.resize(18, 0);
  // Other bits, such as the minimum size's, keep what was read: flags 80 (16 + 64) lose 64 and
  // become 531 (16 + 1 + 2 + 512).
  hints[0] = (hints[0] & ~uint32_t(ResizeIncrement | BaseSize)) | UserPosition | UserSize | Gravity;
  hints[1] = uint32_t(int32_t(position.x()));
  hints[2] = uint32_t(int32_t(position.y()));
  hints[3] = uint32_t(size.width());
  hints[4] = uint32_t(size.height());
  hints[9] = hints[10] = hints[15] = hints[16] = 0;  // increments, base size
  hints[17] = NorthWest;
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32,
                      18, hints.data());
}
}  // namespace

void RequestServerFrame(QWindow& window, const QPoint& frameTopLeft, const QSize& client) {
  xcb_connection_t* c = X11Connection();
  if (!c || !window.handle()) return;
  HintsForRequest(c, static_cast<xcb_window_t>(window.winId()), frameTopLeft, client);
  // The order must follow the mask's bits: x, y, width, height. X rejects a size of zero, hence
  // the minimum of 1.
  const uint32_t values[] = {uint32_t(int32_t(frameTopLeft.x())), uint32_t(int32_t(frameTopLeft.y())),
                             uint32_t(std::max(1, client.width())), uint32_t(std::max(1, client.height()))};
  xcb_configure_window(
      c, static_cast<xcb_window_t>(window.winId()),
      XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
  // Without a flush the request could sit in the output buffer while the caller waits for its
  // effect.
  xcb_flush(c);
}

void WatchServerFrame(QWindow& window, QObject& owner, std::function<void()> changed) {
  xcb_connection_t* c = X11Connection();
  if (!c || !window.handle()) return;
  // The owner, as QObject parent, deletes the watch. The window id is fixed here, so events of a
  // native window created later under another id do not match.
  new Watch(static_cast<xcb_window_t>(window.winId()), owner, std::move(changed));
}

}  // namespace quelmar
