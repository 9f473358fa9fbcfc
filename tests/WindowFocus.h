#pragma once

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <poll.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

// A round trip through the window manager, on a connection of its own: once
// the manager has answered, it has handled everything the program asked of
// it before (an activation, a map) and everything the server told it before
// (a window of an earlier case going away, after which it hands the focus on
// by itself). It is asked for the frame extents of an unmapped window of
// ours, which it answers by setting them.
class WindowManagerProbe
{
public:
    WindowManagerProbe()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return;
        m_c = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_c))
            return;
        xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
        m_root = screen->root;
        m_probe = xcb_generate_id(m_c);
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_probe, m_root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                          XCB_CW_EVENT_MASK, &mask);
        m_request = atom("_NET_REQUEST_FRAME_EXTENTS");
        m_extents = atom("_NET_FRAME_EXTENTS");
    }
    ~WindowManagerProbe()
    {
        if (m_c)
            xcb_disconnect(m_c);
    }
    WindowManagerProbe(const WindowManagerProbe &) = delete;
    WindowManagerProbe &operator=(const WindowManagerProbe &) = delete;

    bool usable() const { return m_c && !xcb_connection_has_error(m_c) && m_probe; }

    // What the program asked before reaches the server first: a round trip
    // on its own connection.
    static void syncProgram()
    {
        auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (!x11)
            return;
        xcb_connection_t *c = x11->connection();
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }

    bool roundTrip(int timeoutMs = 10000)
    {
        if (!usable())
            return true;
        syncProgram();
        xcb_delete_property(m_c, m_probe, m_extents);
        xcb_client_message_event_t ev;
        std::memset(&ev, 0, sizeof ev);
        ev.response_type = XCB_CLIENT_MESSAGE;
        ev.format = 32;
        ev.window = m_probe;
        ev.type = m_request;
        xcb_send_event(m_c, false, m_root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&ev));
        xcb_flush(m_c);
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            while (xcb_generic_event_t *e = xcb_poll_for_event(m_c)) {
                const bool answer = (e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY
                                    && reinterpret_cast<xcb_property_notify_event_t *>(e)->atom
                                               == m_extents
                                    && reinterpret_cast<xcb_property_notify_event_t *>(e)->state
                                               == XCB_PROPERTY_NEW_VALUE;
                std::free(e);
                if (answer)
                    return true;
            }
            const qint64 left = timeoutMs - clock.elapsed();
            if (left <= 0 || xcb_connection_has_error(m_c))
                return false;
            pollfd fd{xcb_get_file_descriptor(m_c), POLLIN, 0};
            ::poll(&fd, 1, int(left));
        }
    }

    // The window the X server gives the keyboard to.
    xcb_window_t inputFocus() const
    {
        if (!usable())
            return XCB_NONE;
        std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&std::free)> reply(
            xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr), &std::free);
        return reply ? reply->focus : XCB_NONE;
    }

private:
    xcb_atom_t atom(const char *name)
    {
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, false, uint16_t(std::strlen(name)), name),
                                  nullptr),
            &std::free);
        return reply ? reply->atom : XCB_NONE;
    }

    xcb_connection_t *m_c = nullptr;
    xcb_window_t m_root = XCB_NONE;
    xcb_window_t m_probe = XCB_NONE;
    xcb_atom_t m_request = XCB_NONE;
    xcb_atom_t m_extents = XCB_NONE;
};

// Activates a top-level window and waits until it really has the focus.
// QWidget::isActiveWindow() is already true for a tool window's owner while
// the tool window is active, so QTest::qWaitForWindowActive() cannot tell
// the two apart; the focus window can. Under a window manager the answer
// counts only once the manager has handled the request: a focus the window
// had before may still be taken away by what the manager has yet to do (a
// window of an earlier case gone, one just mapped). A manager may also drop
// a programmatic activation that arrives while it is still settling the
// last one, so the request is repeated until it is granted.
inline bool activateAndWait(QWidget *window, int timeoutMs = 10000)
{
    WindowManagerProbe windowManager;
    const auto focused = [window] {
        return window->windowHandle() && QGuiApplication::focusWindow() == window->windowHandle();
    };
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        window->activateWindow();
        if (windowManager.usable()) {
            if (!windowManager.roundTrip(int(timeoutMs - clock.elapsed())))
                return false;
            if (windowManager.inputFocus() != window->winId()) {
                QTest::qWait(50);
                continue;
            }
        }
        for (int i = 0; i < 20; ++i) {
            if (focused())
                return true;
            QTest::qWait(50);
        }
    }
    return focused();
}
