/*
 * Stands in for the X server queries with a static table of scripted windows keyed by native
 * window id, and hands scripted events straight to the window keeper's native event filter under a
 * private event type. The XServerQuery decoders accept only messages of that type and of the
 * expected kind, so the keeper reads back the very Event it was given. The table and the request
 * list outlive each test, so reset clears them between tests.
 */
#include "XServerSeam.h"

#include <QHash>
#include <QWidget>

#include "WindowKeeper.h"
#include "XServerQuery.h"

namespace {

// Not the type Qt gives its own events: under a real X server those pass
// by the stand-in untouched.
const QByteArray EventType = QByteArrayLiteral("settings-scripted-x-event");

// Which fields count depends on kind: atom only for a property change, position only for a
// configure.
struct Event
{
    enum Kind { PropertyNotify, MapNotify, ConfigureNotify } kind;
    quintptr window = 0;
    std::uint32_t atom = 0;
    QPoint position;
};

QHash<quintptr, XServerSeam::Window> &windows()
{
    static QHash<quintptr, XServerSeam::Window> all;
    return all;
}

const XServerSeam::Window *find(const QWidget *widget)
{
    if (!widget)
        return nullptr;
    // internalWinId creates no native window, while window() below keys entries by winId(), which
    // does; a widget never given an entry is not found.
    auto it = windows().constFind(quintptr(widget->internalWinId()));
    return it == windows().cend() ? nullptr : &*it;
}

const Event *scripted(const QByteArray &eventType, void *message, Event::Kind kind)
{
    const auto *event = static_cast<const Event *>(message);
    return eventType == EventType && event && event->kind == kind ? event : nullptr;
}

void send(Event event)
{
    // The event lives in this frame, so the filter must read it before returning.
    WindowKeeper::instance()->nativeEventFilter(EventType, &event, nullptr);
}

} // namespace

namespace XServerSeam {

void reset()
{
    windows().clear();
    requests().clear();
}

Window &window(const QWidget *widget)
{
    // winId forces a native window so the key is fixed; a missing entry is created with the
    // defaults of Window.
    return windows()[quintptr(const_cast<QWidget *>(widget)->winId())];
}

QList<QRect> &requests()
{
    static QList<QRect> asked;
    return asked;
}

void propertyChanged(const QWidget *widget, Property property)
{
    // Indexed by the value of Property, so this order must match that enum; Other sends the
    // StateHidden atom.
    const XServerQuery::Atom atoms[] = {XServerQuery::Atom::FrameExtents,
                                        XServerQuery::Atom::NetWmState,
                                        XServerQuery::Atom::WmState,
                                        XServerQuery::Atom::StateHidden};
    send({Event::PropertyNotify, quintptr(widget->internalWinId()),
          XServerQuery::atom(atoms[int(property)]), {}});
}

void mapped(const QWidget *widget)
{
    send({Event::MapNotify, quintptr(widget->internalWinId()), 0, {}});
}

void configured(const QWidget *widget, const QPoint &position)
{
    send({Event::ConfigureNotify, quintptr(widget->internalWinId()), 0, position});
}

} // namespace XServerSeam

bool XServerQuery::available()
{
    return true;
}

std::uint32_t XServerQuery::atom(Atom which)
{
    // Each atom gets a distinct value, its enumerator plus 100, so the atoms sent by
    // propertyChanged equal those the keeper asks for.
    return std::uint32_t(which) + 100;
}

std::optional<XServerQuery::Pointer> XServerQuery::pointer()
{
    return std::nullopt;
}

std::optional<QRect> XServerQuery::clientArea(const QWidget *window)
{
    const XServerSeam::Window *w = find(window);
    // An empty client rect means unknown, as the field's rule says, and gives no answer.
    return w && !w->client.isEmpty() ? std::optional<QRect>(w->client) : std::nullopt;
}

void XServerQuery::setWindowType(const QWidget *, const QByteArrayList &) {}

void XServerQuery::requestClientArea(const QWidget *, const QRect &area)
{
    XServerSeam::requests() << area;
}

std::optional<QMargins> XServerQuery::frameExtents(const QWidget *window)
{
    const XServerSeam::Window *w = find(window);
    return w ? w->frame : std::nullopt;
}

bool XServerQuery::mapped(const QWidget *window)
{
    const XServerSeam::Window *w = find(window);
    return w && w->mapped;
}

bool XServerQuery::iconic(const QWidget *window)
{
    const XServerSeam::Window *w = find(window);
    return w && w->iconic;
}

bool XServerQuery::normalState(const QWidget *window)
{
    const XServerSeam::Window *w = find(window);
    // A window the script never set up counts as in normal state, whereas it counts as neither
    // mapped nor iconic.
    return !w || w->normal;
}

std::optional<XServerQuery::PropertyChange> XServerQuery::propertyChange(const QByteArray &type,
                                                                         void *message)
{
    const Event *e = scripted(type, message, Event::PropertyNotify);
    return e ? std::optional<PropertyChange>(PropertyChange{e->window, e->atom}) : std::nullopt;
}

std::optional<quintptr> XServerQuery::mappedWindow(const QByteArray &type, void *message)
{
    const Event *e = scripted(type, message, Event::MapNotify);
    return e ? std::optional<quintptr>(e->window) : std::nullopt;
}

std::optional<XServerQuery::Configured> XServerQuery::configured(const QByteArray &type,
                                                                 void *message)
{
    const Event *e = scripted(type, message, Event::ConfigureNotify);
    return e ? std::optional<Configured>(Configured{e->window, e->position}) : std::nullopt;
}
