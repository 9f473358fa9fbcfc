#pragma once

#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include "WindowKeeper.h"

// Waits until the window keeper has placed the window by its real frame:
// at once on platforms that know frames up front, under a window manager
// once it has reported the window's frame. And until the window is on the
// screen: a window manager reports the frame (and the normal state) of a
// window it manages before it maps the window, so a window just placed may
// not yet be there for the pointer; a real pointer moved onto it then lands
// on whatever lies beneath, and the window never sees it come or go.
inline bool waitPlaced(QWidget *window, int timeoutMs = 10000)
{
    WindowKeeper *keeper = WindowKeeper::instance();
    QSignalSpy placed(keeper, &WindowKeeper::placed);
    while (!keeper->isPlaced(window)) {
        if (!placed.wait(timeoutMs) && !keeper->isPlaced(window))
            return false;
    }
    return QTest::qWaitForWindowExposed(window, timeoutMs);
}

// Waits for the next time the keeper places the window.
class PlacedSpy
{
public:
    explicit PlacedSpy(QWidget *window)
        : m_window(window), m_spy(WindowKeeper::instance(), &WindowKeeper::placed)
    {
    }

    bool wait(int timeoutMs = 10000)
    {
        for (;;) {
            for (; m_seen < m_spy.count(); ++m_seen) {
                if (m_spy.at(m_seen).at(0).value<QWidget *>() == m_window) {
                    ++m_seen;
                    return true;
                }
            }
            if (!m_spy.wait(timeoutMs))
                return false;
        }
    }

private:
    QWidget *m_window;
    QSignalSpy m_spy;
    qsizetype m_seen = 0;
};
