#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QMargins>
#include <QPoint>
#include <QRect>

#include <cstdint>
#include <optional>

class QWidget;

// Questions put straight to the X server, for what Qt learns late or not at
// all: where the window manager has a window right now (Qt's idea lags while
// the user drags it), whether a mouse button is held on a window manager's
// frame (Qt sees no events there), and the window manager's own properties.
// Everything is in the server's own (native) pixels. Only under X11: on other
// platforms available() is false and the answers are empty.
class XServerQuery
{
public:
    enum class Atom {
        FrameExtents,
        NetWmState,
        WmState,
        StateMaximizedVert,
        StateMaximizedHorz,
        StateFullscreen,
        StateHidden,
    };

    static bool available();
    static std::uint32_t atom(Atom which);

    struct Pointer
    {
        QPoint position; // on the root window
        bool buttonHeld = false;
    };
    static std::optional<Pointer> pointer();

    // The window's client area on the root window, as the server has it now.
    static std::optional<QRect> clientArea(const QWidget *window);
    // Asks for the window's client area at this place and size on the root
    // window, by the server's coordinates, whatever Qt takes the window's
    // geometry to be.
    static void requestClientArea(const QWidget *window, const QRect &area);
    // The frame the window manager reports for the window (_NET_FRAME_EXTENTS).
    static std::optional<QMargins> frameExtents(const QWidget *window);
    // Whether the window is mapped on the server: a window manager that
    // manages a window places it before it maps it.
    static bool mapped(const QWidget *window);
    // Whether the window manager holds the window iconic (WM_STATE).
    static bool iconic(const QWidget *window);
    // Whether the window manager has the window in its normal state: not
    // maximised, full screen or hidden (_NET_WM_STATE). Qt's own idea of a
    // state it has asked for runs ahead of the window manager's.
    static bool normalState(const QWidget *window);

    // Writes the window's _NET_WM_WINDOW_TYPE: the types named (TOOLBAR,
    // UTILITY...), most wanted first. Only a window that has its native
    // window; window managers read it when they take the window on, as it
    // maps.
    static void setWindowType(const QWidget *window, const QByteArrayList &types);

    // A property change the server reports in a native event, if it is one.
    struct PropertyChange
    {
        quintptr window = 0;
        std::uint32_t atom = 0;
    };
    static std::optional<PropertyChange> propertyChange(const QByteArray &eventType,
                                                        void *message);
    // The window a native event reports mapped, if it is a map notification.
    static std::optional<quintptr> mappedWindow(const QByteArray &eventType, void *message);
    // The window manager's word on where it put a window's client area (its
    // synthetic configure notification, in root coordinates), if the native
    // event is one.
    struct Configured
    {
        quintptr window = 0;
        QPoint position;
    };
    static std::optional<Configured> configured(const QByteArray &eventType, void *message);
};
