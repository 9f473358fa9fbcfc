#pragma once

#include <QBasicTimer>
#include <QObject>
#include <QPointer>
#include <QString>

#include <exception>
#include <functional>

class QWidget;

// Idle handler: the sender (the application) and a "done" flag by reference.
// Leaving done true lets the loop wait for the next event; false asks to be
// called again at once.
using TIdleEvent = std::function<void(QObject *Sender, bool &Done)>;

// Message box flags, with the values callers have always used.
enum TMessageBoxFlag : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5,
    MB_ICONHAND = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONASTERISK = 0x40,
    MB_DEFBUTTON2 = 0x100,
    MB_SETFOREGROUND = 0x10000,
    MB_TOPMOST = 0x40000,
};

enum TMessageBoxResult : int {
    IDOK = 1,
    IDCANCEL = 2,
    IDRETRY = 4,
    IDYES = 6,
    IDNO = 7,
};

// The application object: main form, idle event, error report and message
// boxes. One instance per process, created on first use after QApplication.
class TApplication : public QObject
{
    Q_OBJECT

public:
    static TApplication *instance();

    QWidget *mainForm() const { return m_mainForm; }
    void setMainForm(QWidget *form);

    // Raised once each time the event loop runs out of work, until cleared.
    const TIdleEvent &onIdle() const { return m_onIdle; }
    void setOnIdle(TIdleEvent handler);

    // Reports an exception that escaped a handler, as a message box.
    void handleException(QObject *sender, const std::exception &error);

    // Every message box of the program goes through here, so tests can
    // answer them. Returns one of the ID* results.
    int messageBox(const QString &text, const QString &caption, unsigned flags);

    // The same box, shown once control is back in the event loop: for faults
    // found while a window is still being built or set up. Nothing is shown
    // if context is gone by then.
    void postMessageBox(const QString &text, const QString &caption, unsigned flags,
                        QObject *context);

    using MessageBoxHook =
        std::function<int(const QString &text, const QString &caption, unsigned flags)>;
    void setMessageBoxHook(MessageBoxHook hook) { m_messageBoxHook = std::move(hook); }

Q_SIGNALS:
    void exceptionReported(const QString &message);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    explicit TApplication(QObject *parent);
    bool mainFormSettled() const;
    void onAboutToBlock();
    void onAwake();
    void holdIdleBackForPaints();
    void runIdle();

    QPointer<QWidget> m_mainForm;
    TIdleEvent m_onIdle;
    MessageBoxHook m_messageBoxHook;
    bool m_idleScheduled = false;
    bool m_idleDone = false;
    bool m_mainFormPainted = false;
    bool m_paintedSinceProbe = false;
    bool m_waitedForPaint = false;
    // How long a main window that is never painted, or keeps repainting,
    // holds idle time back. No event can end that wait: a window shown
    // minimised, or on a platform that never exposes it, gets no paint and
    // no expose, and nothing says one will never come. Runs once per main
    // window; a new main window stops it.
    QBasicTimer m_paintDeadline;
};

inline TApplication *Application() { return TApplication::instance(); }

// Runs fn and hands any exception to the application's error report; used
// wherever control returns to Qt's event loop.
template<typename Fn>
void guarded(QObject *sender, Fn &&fn)
{
    try {
        fn();
    } catch (const std::exception &e) {
        TApplication::instance()->handleException(sender, e);
    }
}
