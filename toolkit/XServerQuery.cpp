/*
 * Answers XServerQuery's questions by talking to the X server over the connection Qt already
 * holds, found afresh on each call so that any other platform gets the empty answers. Most queries
 * send their requests and then block on the replies, each reply owned by a unique_ptr that frees
 * it. Atom names are interned at most once per name, kept in static tables that every call shares.
 * The event helpers only decode native events that Qt's native event filter hands in. Built
 * without the xcb headers, the stubs at the end answer as "not X11".
 */
#include "XServerQuery.h"

#include <QGuiApplication>
#include <QHash>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#if __has_include(<xcb/xcb.h>)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
// Set only when the xcb header is found at compile time; without it every function below is the
// stub in the #else branch.
#define SETTINGS_HAVE_XCB 1
#endif

#ifdef SETTINGS_HAVE_XCB

namespace {

// Null when there is no QGuiApplication or the platform plugin is not xcb, and every query checks
// for that first.
xcb_connection_t *connection()
{
    auto *app = qGuiApp;
    if (!app || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    const auto *x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// xcb hands the caller replies allocated with malloc, so they are released with std::free.
template<typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template<typename T>
Reply<T> reply(T *r)
{
    // A failed request yields a null reply, because errors are not collected, so callers test the
    // pointer.
    return Reply<T>(r, &std::free);
}

// Only windows that already have their native window: asking never creates one.
xcb_window_t nativeWindow(const QWidget *window)
{
    // A widget whose native window has not been created yields XCB_WINDOW_NONE; internalWinId only
    // reads the id.
    if (!window || !window->windowHandle() || !window->windowHandle()->handle())
        return XCB_WINDOW_NONE;
    return xcb_window_t(window->internalWinId());
}

// The atoms of the names, each asked of the server once for the program's
// life (an atom lasts as long as the server), the new ones in one round trip;
// none for a name the server did not answer.
std::vector<xcb_atom_t> atomsNamed(xcb_connection_t *c, const QByteArrayList &names)
{
    // A name the server did not answer is cached as XCB_ATOM_NONE too, so it is not asked again.
    static QHash<QByteArray, xcb_atom_t> known;
    // Every intern request goes out before any reply is awaited; with names {A, B} where A is
    // cached, only B is sent.
    std::vector<std::pair<QByteArray, xcb_intern_atom_cookie_t>> asked;
    for (const QByteArray &name : names) {
        if (!known.contains(name))
            asked.emplace_back(name, xcb_intern_atom(c, false, std::uint16_t(name.size()),
                                                     name.constData()));
    }
    for (const auto &[name, cookie] : asked) {
        auto r = reply(xcb_intern_atom_reply(c, cookie, nullptr));
        known.insert(name, r ? r->atom : xcb_atom_t(XCB_ATOM_NONE));
    }
    std::vector<xcb_atom_t> atoms;
    for (const QByteArray &name : names)
        atoms.push_back(known.value(name, XCB_ATOM_NONE));
    return atoms;
}

xcb_window_t rootWindow(xcb_connection_t *c)
{
    // The root of the first screen in the setup, or none if the setup lists none.
    const xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    return it.rem ? it.data->root : xcb_window_t(XCB_WINDOW_NONE);
}

// Reads at most eight 32-bit values from offset 0, so longer properties are cut short; empty when
// the property is absent, not 32-bit or of another type.
std::optional<std::vector<std::uint32_t>> cardinals(const QWidget *window,
                                                    std::uint32_t property,
                                                    std::uint32_t type)
{
    xcb_connection_t *c = connection();
    const xcb_window_t w = nativeWindow(window);
    if (!c || w == XCB_WINDOW_NONE || property == XCB_ATOM_NONE)
        return std::nullopt;
    auto r = reply(xcb_get_property_reply(
        c, xcb_get_property(c, false, w, property, type, 0, 8), nullptr));
    // An absent property comes back with type NONE and format 0, so it fails here.
    if (!r || r->format != 32 || r->type != type)
        return std::nullopt;
    const auto *data = static_cast<const std::uint32_t *>(xcb_get_property_value(r.get()));
    // value_len counts items of the reply's format, here 32-bit values.
    return std::vector<std::uint32_t>(data, data + r->value_len);
}

} // namespace

bool XServerQuery::available()
{
    return connection() != nullptr;
}

std::uint32_t XServerQuery::atom(Atom which)
{
    static const QByteArrayList names{"_NET_FRAME_EXTENTS",
                                      "_NET_WM_STATE",
                                      "WM_STATE",
                                      "_NET_WM_STATE_MAXIMIZED_VERT",
                                      "_NET_WM_STATE_MAXIMIZED_HORZ",
                                      "_NET_WM_STATE_FULLSCREEN",
                                      "_NET_WM_STATE_HIDDEN"};
    // Filled on the first call that has a connection and indexed by the Atom enum, so the names
    // above must stay in the enum's order.
    static std::vector<xcb_atom_t> atoms;
    xcb_connection_t *c = connection();
    if (!c)
        return XCB_ATOM_NONE;
    // Looked up for every property change the server reports: all at once.
    if (atoms.empty())
        atoms = atomsNamed(c, names);
    return atoms[std::size_t(which)];
}

std::optional<XServerQuery::Pointer> XServerQuery::pointer()
{
    xcb_connection_t *c = connection();
    if (!c)
        return std::nullopt;
    // Asked of the root window so that the position is in root coordinates.
    auto r = reply(xcb_query_pointer_reply(c, xcb_query_pointer(c, rootWindow(c)), nullptr));
    if (!r)
        return std::nullopt;
    // Only buttons 1 to 3 count; the wheel's buttons 4 and 5 do not.
    constexpr std::uint16_t buttons = XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3;
    return Pointer{QPoint(r->root_x, r->root_y), (r->mask & buttons) != 0};
}

std::optional<QRect> XServerQuery::clientArea(const QWidget *window)
{
    xcb_connection_t *c = connection();
    const xcb_window_t w = nativeWindow(window);
    if (!c || w == XCB_WINDOW_NONE)
        return std::nullopt;
    // Both requests go out before either reply is awaited. The geometry's own x and y are relative
    // to the parent, which a reparenting window manager makes its frame, so the place comes from
    // translating the client's origin to the root.
    const auto geometryCookie = xcb_get_geometry(c, w);
    const auto placeCookie = xcb_translate_coordinates(c, w, rootWindow(c), 0, 0);
    auto geometry = reply(xcb_get_geometry_reply(c, geometryCookie, nullptr));
    auto place = reply(xcb_translate_coordinates_reply(c, placeCookie, nullptr));
    if (!geometry || !place)
        return std::nullopt;
    return QRect(place->dst_x, place->dst_y, geometry->width, geometry->height);
}

void XServerQuery::requestClientArea(const QWidget *window, const QRect &area)
{
    xcb_connection_t *c = connection();
    const xcb_window_t w = nativeWindow(window);
    // Nothing is sent for an empty rectangle.
    if (!c || w == XCB_WINDOW_NONE || area.isEmpty())
        return;
    // The values must follow the mask bits in ascending order: x, y, width, height.
    const std::uint32_t values[] = {std::uint32_t(area.x()), std::uint32_t(area.y()),
                                    std::uint32_t(area.width()), std::uint32_t(area.height())};
    xcb_configure_window(c, w,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH
                             | XCB_CONFIG_WINDOW_HEIGHT,
                         values);
    // No reply is awaited here, so the flush is what sends the request at once.
    xcb_flush(c);
}

void XServerQuery::setWindowType(const QWidget *window, const QByteArrayList &types)
{
    xcb_connection_t *c = connection();
    const xcb_window_t w = nativeWindow(window);
    if (!c || w == XCB_WINDOW_NONE || types.isEmpty())
        return;
    // The first atom names the property and the rest are its values; {"TOOLBAR", "UTILITY"} gives
    // three names and a property of two atoms in that order.
    QByteArrayList names{QByteArrayLiteral("_NET_WM_WINDOW_TYPE")};
    for (const QByteArray &type : types)
        names << "_NET_WM_WINDOW_TYPE_" + type;
    const std::vector<xcb_atom_t> atoms = atomsNamed(c, names);
    // If any name has no atom, nothing is written rather than a partial list.
    if (std::find(atoms.cbegin(), atoms.cend(), xcb_atom_t(XCB_ATOM_NONE)) != atoms.cend())
        return;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, atoms.front(), XCB_ATOM_ATOM, 32,
                        std::uint32_t(atoms.size() - 1), atoms.data() + 1);
}

std::optional<QMargins> XServerQuery::frameExtents(const QWidget *window)
{
    const auto values = cardinals(window, atom(Atom::FrameExtents), XCB_ATOM_CARDINAL);
    // _NET_FRAME_EXTENTS lists left, right, top, bottom while QMargins takes left, top, right,
    // bottom; extents 4, 4, 24, 4 become QMargins(4, 24, 4, 4).
    if (!values || values->size() != 4)
        return std::nullopt;
    // Left, right, top, bottom.
    return QMargins(int(values->at(0)), int(values->at(2)), int(values->at(1)),
                    int(values->at(3)));
}

bool XServerQuery::mapped(const QWidget *window)
{
    xcb_connection_t *c = connection();
    const xcb_window_t w = nativeWindow(window);
    if (!c || w == XCB_WINDOW_NONE)
        return false;
    const auto attributes = reply(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr));
    // Viewable and unviewable both count as mapped.
    return attributes && attributes->map_state != XCB_MAP_STATE_UNMAPPED;
}

bool XServerQuery::iconic(const QWidget *window)
{
    // IconicState is 3 in the ICCCM WM_STATE property, whose type is the WM_STATE atom itself,
    // hence that atom passed twice.
    constexpr std::uint32_t IconicState = 3;
    const std::uint32_t wmState = atom(Atom::WmState);
    const auto values = cardinals(window, wmState, wmState);
    return values && !values->empty() && values->front() == IconicState;
}

bool XServerQuery::normalState(const QWidget *window)
{
    const auto values = cardinals(window, atom(Atom::NetWmState), XCB_ATOM_ATOM);
    // A window without _NET_WM_STATE, or one that cannot be read, counts as normal.
    if (!values)
        return true;
    for (const std::uint32_t state : *values) {
        // Any one of these four states is enough to make the window not normal.
        if (state == atom(Atom::StateMaximizedVert) || state == atom(Atom::StateMaximizedHorz)
            || state == atom(Atom::StateFullscreen) || state == atom(Atom::StateHidden))
            return false;
    }
    return true;
}

std::optional<XServerQuery::PropertyChange>
XServerQuery::propertyChange(const QByteArray &eventType, void *message)
{
    if (eventType != "xcb_generic_event_t" || !message)
        return std::nullopt;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The top bit, set on sent events, is masked off so that sent notifications count too.
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return std::nullopt;
    const auto *change = reinterpret_cast<const xcb_property_notify_event_t *>(event);
    return PropertyChange{quintptr(change->window), change->atom};
}

std::optional<quintptr> XServerQuery::mappedWindow(const QByteArray &eventType, void *message)
{
    if (eventType != "xcb_generic_event_t" || !message)
        return std::nullopt;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY)
        return std::nullopt;
    return quintptr(reinterpret_cast<const xcb_map_notify_event_t *>(event)->window);
}

std::optional<XServerQuery::Configured> XServerQuery::configured(const QByteArray &eventType,
                                                                 void *message)
{
    if (eventType != "xcb_generic_event_t" || !message)
        return std::nullopt;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // Only the window manager's own (sent) notifications carry root
    // coordinates; the server's are relative to the frame.
    if (event->response_type != (XCB_CONFIGURE_NOTIFY | 0x80))
        return std::nullopt;
    const auto *notify = reinterpret_cast<const xcb_configure_notify_event_t *>(event);
    return Configured{quintptr(notify->window), QPoint(notify->x, notify->y)};
}

#else

// Without xcb every window counts as unmapped, not iconic and in its normal state.
bool XServerQuery::available() { return false; }
std::uint32_t XServerQuery::atom(Atom) { return 0; }
std::optional<XServerQuery::Pointer> XServerQuery::pointer() { return std::nullopt; }
std::optional<QRect> XServerQuery::clientArea(const QWidget *) { return std::nullopt; }
void XServerQuery::requestClientArea(const QWidget *, const QRect &) {}
void XServerQuery::setWindowType(const QWidget *, const QByteArrayList &) {}
std::optional<QMargins> XServerQuery::frameExtents(const QWidget *) { return std::nullopt; }
bool XServerQuery::mapped(const QWidget *) { return false; }
bool XServerQuery::iconic(const QWidget *) { return false; }
bool XServerQuery::normalState(const QWidget *) { return true; }
std::optional<XServerQuery::PropertyChange> XServerQuery::propertyChange(const QByteArray &,
                                                                         void *)
{
    return std::nullopt;
}
std::optional<quintptr> XServerQuery::mappedWindow(const QByteArray &, void *)
{
    return std::nullopt;
}
std::optional<XServerQuery::Configured> XServerQuery::configured(const QByteArray &, void *)
{
    return std::nullopt;
}

#endif
