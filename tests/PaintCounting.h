#pragma once

#include <QPaintEvent>
#include <QPainter>
#include <QTest>
#include <QWidget>

// A widget of class Widget that counts the paint events reaching it, as
// Qt's own dialog tests count events in a local subclass.
template<typename Widget>
class PaintCounted : public Widget
{
public:
    using Widget::Widget;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        ++paints;
        Widget::paintEvent(event);
    }
};

// A small marker in a corner of a window. Qt paints every update asked for
// in one window in the same pass, so once an update of the marker has been
// painted, no repaint asked for earlier in that window is still waiting:
// a count that has not moved by then shows that none was asked for. The
// marker must not overlap the widget being watched.
class PaintMarker : public PaintCounted<QWidget>
{
public:
    explicit PaintMarker(QWidget *window)
        : PaintCounted<QWidget>(window)
    {
        setGeometry(0, 0, 4, 4);
        setAttribute(Qt::WA_OpaquePaintEvent);
        show();
    }

    // Waits until the window has painted everything asked for so far.
    bool waitForPendingPaints()
    {
        const int before = paints;
        update();
        return QTest::qWaitFor([&] { return paints > before; });
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        PaintCounted<QWidget>::paintEvent(event);
        QPainter(this).fillRect(rect(), Qt::black);
    }
};

// A window holding one counted widget, away from the marker's corner.
template<typename Widget>
struct CountedInWindow
{
    QWidget window;
    PaintMarker marker{&window};
    PaintCounted<Widget> *widget = new PaintCounted<Widget>(&window);

    CountedInWindow()
    {
        widget->move(8, 8);
        window.resize(120, 120);
    }

    // Shows the window and waits until its first paints are over.
    bool showAndSettle()
    {
        window.show();
        return QTest::qWaitForWindowExposed(&window)
               && QTest::qWaitFor([this] { return widget->paints > 0; })
               && marker.waitForPendingPaints();
    }
};
