#pragma once

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

// Activates a top-level window and waits until it really has the focus.
// QWidget::isActiveWindow() is already true for a tool window's owner while
// the tool window is active, so QTest::qWaitForWindowActive() cannot tell
// the two apart; the focus window can. A window manager may also drop a
// programmatic activation that arrives while it is still settling the last
// one, so the request is repeated until it is granted.
inline bool activateAndWait(QWidget *window, int timeoutMs = 10000)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        window->activateWindow();
        for (int i = 0; i < 20; ++i) {
            if (window->windowHandle() && QGuiApplication::focusWindow() == window->windowHandle())
                return true;
            QTest::qWait(50);
        }
    }
    return window->windowHandle() && QGuiApplication::focusWindow() == window->windowHandle();
}
