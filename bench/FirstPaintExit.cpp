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
// With BENCH_UNTIL=first-screen it means, on top of that, the instructions
// window shown with its text painted (the support timer opens it about
// 100 ms after the set-up): the user's first screen, as the yardstick's
// --first-screen shows it.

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
        , m_needInstructions(qgetenv("BENCH_UNTIL") == "first-screen")
        , m_needHeader(m_needInstructions || qgetenv("BENCH_UNTIL") == "header")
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
        } else if (m_needInstructions && widget->parentWidget()
                   && widget->parentWidget()->objectName() == QLatin1String("HelpRich")) {
            // The rich text paints on its scroll area's viewport.
            QMetaObject::invokeMethod(this, [this] {
                m_instructionsPainted = true;
                exitWhenComplete();
            }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void exitWhenComplete()
    {
        if (m_photoInPlace && (!m_needHeader || m_headerPainted)
            && (!m_needInstructions || m_instructionsPainted))
            std::_Exit(0);
    }

    bool m_needInstructions;
    bool m_needHeader;
    bool m_photoInPlace = false;
    bool m_headerPainted = false;
    bool m_instructionsPainted = false;
};

void installFirstPaintExit()
{
    qApp->installEventFilter(new FirstPaintExit(qApp));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installFirstPaintExit)
