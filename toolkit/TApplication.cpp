#include "TApplication.h"

#include <QAbstractEventDispatcher>
#include <QAccessible>
#include <QCoreApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QResizeEvent>
#include <QShowEvent>
#include <QTimer>
#include <QWidget>

#include "ContextMenus.h"
#include "Exceptions.h"
#include "PlainText.h"
#include "TWindowAccessible.h"
#include "WindowKeeper.h"

TApplication *TApplication::instance()
{
    static QPointer<TApplication> app;
    if (!app)
        app = new TApplication(QCoreApplication::instance());
    return app;
}

TApplication::TApplication(QObject *parent)
    : QObject(parent)
{
    if (auto *dispatcher = QAbstractEventDispatcher::instance()) {
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock,
                this, &TApplication::onAboutToBlock);
        connect(dispatcher, &QAbstractEventDispatcher::awake, this, &TApplication::onAwake);
    }
    closeContextMenusWithTheirWindows();
    // Screen readers announce the program's windows as windows.
    QAccessible::installFactory(&TWindowAccessible::Factory);
}

void TApplication::setMainForm(QWidget *form)
{
    if (m_mainForm)
        m_mainForm->removeEventFilter(this);
    m_mainForm = form;
    WindowKeeper::instance()->manage(form, WindowKeeper::Role::Main);
    m_mainFormPainted = false;
    m_waitedForPaint = false;
    // The last main window's deadline is not this one's.
    m_paintDeadline.stop();
    if (form)
        form->installEventFilter(this);
}

namespace {
// Posted when the loop is about to wait; it arrives after everything posted
// before it, repaints included.
const QEvent::Type IdleProbe = QEvent::Type(QEvent::User + 0x1D1E);
// The longest a main window's paints hold idle time back.
constexpr int PaintDeadlineMs = 1000;
} // namespace

bool TApplication::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_mainForm) {
        if (event->type() == QEvent::Paint) {
            m_mainFormPainted = true;
            m_paintedSinceProbe = true;
        } else if (event->type() == QEvent::UpdateRequest) {
            m_paintedSinceProbe = true;
        }
    }
    return false;
}

// Paint messages come before idle time: a shown main window whose first paint
// is still on its way, or that painted again (a control that moved itself in
// its first paint asks for another), keeps the loop from counting as idle, so
// the idle work never delays the first complete sight of the window. A window
// that is never painted (shown minimised, say) or that keeps repainting holds
// idle time back for one second at most.
bool TApplication::mainFormSettled() const
{
    return !m_mainForm || !m_mainForm->isVisible() || m_mainFormPainted || m_waitedForPaint;
}

void TApplication::holdIdleBackForPaints()
{
    if (!m_paintDeadline.isActive() && !m_waitedForPaint)
        m_paintDeadline.start(PaintDeadlineMs, this);
}

void TApplication::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_paintDeadline.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    m_paintDeadline.stop();
    m_waitedForPaint = true;
}

bool TApplication::event(QEvent *event)
{
    if (event->type() != IdleProbe)
        return QObject::event(event);
    if (m_paintedSinceProbe && !m_waitedForPaint) {
        // Another loop pass, and another look, once the repaint is done.
        m_idleScheduled = false;
        holdIdleBackForPaints();
        return true;
    }
    runIdle();
    return true;
}

void TApplication::setOnIdle(TIdleEvent handler)
{
    m_onIdle = std::move(handler);
    m_idleDone = false;
}

// The loop is about to wait. The idle event runs from a posted probe rather
// than inside the dispatcher's own signal, so it may build windows and run
// nested loops safely, and only once whatever was queued before it is done.
void TApplication::onAboutToBlock()
{
    if (!m_onIdle || m_idleScheduled || m_idleDone)
        return;
    if (!mainFormSettled()) {
        holdIdleBackForPaints();
        return;
    }
    m_idleScheduled = true;
    m_paintedSinceProbe = false;
    QCoreApplication::postEvent(this, new QEvent(IdleProbe), Qt::LowEventPriority);
}

// A real event arrived after a "done" idle call: the next quiet moment
// raises the idle event again.
void TApplication::onAwake()
{
    if (!m_idleScheduled)
        m_idleDone = false;
}

void TApplication::runIdle()
{
    m_idleScheduled = false;
    if (!m_onIdle)
        return;
    bool done = true;
    TIdleEvent handler = m_onIdle; // the handler may clear the event
    guarded(this, [&] { handler(this, done); });
    m_idleDone = done;
    if (!done && !m_idleScheduled && m_onIdle) {
        m_idleScheduled = true;
        QTimer::singleShot(0, this, &TApplication::runIdle);
    }
}

void TApplication::handleException(QObject *sender, const std::exception &error)
{
    Q_UNUSED(sender);
    QString text = QString::fromLocal8Bit(error.what());
    if (auto *e = dynamic_cast<const Exception *>(&error))
        text = e->message();
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    emit exceptionReported(text);
    messageBox(text, QCoreApplication::applicationName(), MB_OK | MB_ICONHAND);
}

namespace {

// Centred over the main window once it knows its own size, as a box with a
// parent is; the box has none (see below), so it is centred here.
class ProgramMessageBox : public QMessageBox
{
protected:
    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event);
        if (!event->spontaneous())
            centre();
    }

    // The box still settles its size after it is shown (its text's height
    // for the width it got): centred again, or it stands off centre.
    void resizeEvent(QResizeEvent *event) override
    {
        QMessageBox::resizeEvent(event);
        if (isVisible())
            centre();
    }

private:
    void centre()
    {
        WindowKeeper *keeper = WindowKeeper::instance();
        keeper->placeByFrame(this, [this, keeper] { keeper->centreOverMainWindow(this); });
    }
};

} // namespace

void TApplication::postMessageBox(const QString &text, const QString &caption, unsigned flags,
                                  QObject *context)
{
    QMetaObject::invokeMethod(
        context ? context : this,
        [this, text, caption, flags] { messageBox(text, caption, flags); },
        Qt::QueuedConnection);
}

int TApplication::messageBox(const QString &text, const QString &caption, unsigned flags)
{
    if (m_messageBoxHook)
        return m_messageBoxHook(text, caption, flags);

    // No parent: under X11 the box is then a transient of the whole
    // program, which window managers keep above all its windows, the
    // option and support windows (transients of the main window) included;
    // a transient of the main window would only stay above that one.
    ProgramMessageBox box;
    // Messages quote names and driver figures: shown as written, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    setLiteralWindowTitle(&box, caption);
    switch (flags & 0xF0) {
    case MB_ICONHAND: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONASTERISK: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    QList<QAbstractButton *> buttons;
    QList<int> results;
    auto add = [&](QMessageBox::StandardButton b, int result) {
        buttons << box.addButton(b);
        results << result;
    };
    switch (flags & 0xF) {
    case MB_OKCANCEL: add(QMessageBox::Ok, IDOK); add(QMessageBox::Cancel, IDCANCEL); break;
    case MB_YESNO: add(QMessageBox::Yes, IDYES); add(QMessageBox::No, IDNO); break;
    case MB_RETRYCANCEL: add(QMessageBox::Retry, IDRETRY); add(QMessageBox::Cancel, IDCANCEL); break;
    default: add(QMessageBox::Ok, IDOK); break;
    }
    const int defaultIndex = (flags & MB_DEFBUTTON2) && buttons.size() > 1 ? 1 : 0;
    box.setDefaultButton(qobject_cast<QPushButton *>(buttons.at(defaultIndex)));
    // Modal: a box hidden behind another of the program's windows would
    // leave the program looking frozen. So every box comes back to the
    // front with the focus whenever another window opens.
    WindowKeeper::instance()->keepInFront(&box);
    box.exec();
    const int index = buttons.indexOf(box.clickedButton());
    if (index < 0) // closed by Esc or the close box
        return buttons.size() > 1 ? results.last() : results.first();
    return results.at(index);
}
