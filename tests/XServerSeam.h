#pragma once

#include <QByteArray>
#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>

#include <cstdint>
#include <optional>

class QWidget;

// A scripted X server in place of the real one (a link seam over
// toolkit/XServerQuery.cpp): a test says what the server holds for each
// window, and sends the window keeper the server's events. Nothing waits on
// a window manager or on time.
namespace XServerSeam {

struct Window
{
    QRect client; // on the root window; empty while unknown
    std::optional<QMargins> frame;
    bool mapped = false;
    bool iconic = false;
    bool normal = true; // _NET_WM_STATE holds no maximised, full-screen or hidden state
};

void reset();
Window &window(const QWidget *widget);
// The client areas asked of the server directly, in the order asked.
QList<QRect> &requests();

// The server's events, as the keeper's native event filter takes them.
enum class Property { FrameExtents, NetWmState, WmState, Other };
void propertyChanged(const QWidget *widget, Property property);
void mapped(const QWidget *widget);
// The window manager's word on where it put the client area.
void configured(const QWidget *widget, const QPoint &position);

} // namespace XServerSeam
