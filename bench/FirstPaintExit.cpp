// Linked into the copy of the program that the start-up and memory
// benchmarks run (settings_bench), never into the installed one: it ends
// the process as soon as the window is complete on the screen, since
// tearing down is no part of starting up.
//
// Complete means the photograph painted where the picture panel centred
// itself (its first paint moves it, and the paint that follows counts).
// With BENCH_UNTIL=header it also means the header line painted, which the
// support set-up builds at the first idle moment: the window as a user
// first sees it whole, with the same content as the yardstick's --header.

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <cstdlib>

namespace {

class FirstPaintExit : public QObject
{
public:
    explicit FirstPaintExit(QObject *parent)
        : QObject(parent)
        , m_needHeader(qgetenv("BENCH_UNTIL") == "header")
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        if (!m_photoInPlace && widget->objectName() == QLatin1String("BoardImage1")
            && widget->inherits("TBoardImage")) {
            const QPoint before = widget->pos();
            // Queued, so it comes straight after this paint and its flush,
            // ahead of timers and idle work.
            QMetaObject::invokeMethod(this, [this, widget, before] {
                if (widget->pos() == before) {
                    m_photoInPlace = true;
                    exitWhenComplete();
                }
            }, Qt::QueuedConnection);
        } else if (m_needHeader && widget->objectName() == QLatin1String("HeaderLabel")) {
            QMetaObject::invokeMethod(this, [this] {
                m_headerPainted = true;
                exitWhenComplete();
            }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void exitWhenComplete()
    {
        if (m_photoInPlace && (!m_needHeader || m_headerPainted))
            std::_Exit(0);
    }

    bool m_needHeader;
    bool m_photoInPlace = false;
    bool m_headerPainted = false;
};

void installFirstPaintExit()
{
    qApp->installEventFilter(new FirstPaintExit(qApp));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installFirstPaintExit)
