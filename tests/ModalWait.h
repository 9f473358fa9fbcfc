#pragma once

#include <QApplication>
#include <QBasicTimer>
#include <QDialog>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QTimerEvent>

#include <functional>

#include "EventLoopWait.h"

// The modal dialog of this class that is up, once it has come; null when
// none came in time.
template <class Dialog>
Dialog *waitForModal(int timeoutMs = 5000)
{
    Dialog *dialog = nullptr;
    runLoopUntil([&] {
        dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        return dialog != nullptr;
    }, timeoutMs);
    return dialog;
}

// Answers the modal dialog of class Dialog that the next blocking call opens
// (a message box, a file dialog), from inside the event loop that shows it.
// The answer must close the dialog. Whatever keeps that call from returning
// is closed here instead, so that a test fails at once rather than waiting
// for CTest's limit: a modal window of another class, a dialog that came too
// late, or one the answer left open. failure() then says what happened.
// Lives on the test function's stack until the blocking call has returned.
template <class Dialog>
class ModalAnswer : public QObject
{
public:
    explicit ModalAnswer(std::function<void(Dialog *)> answer, int timeoutMs = 5000)
        : m_answer(std::move(answer)), m_timeoutMs(timeoutMs)
    {
        QTimer::singleShot(0, this, [this] { run(); });
    }

    // Empty when the dialog came and the answer closed it.
    QString failure() const { return m_failure; }

protected:
    void timerEvent(QTimerEvent *event) override
    {
        if (event->timerId() == m_sweep.timerId())
            closeModal();
    }

private:
    void run()
    {
        QPointer<Dialog> dialog = waitForModal<Dialog>(m_timeoutMs);
        if (!dialog) {
            QWidget *other = QApplication::activeModalWidget();
            m_failure = QStringLiteral("no modal %1 came within %2 ms (modal window up: %3)")
                            .arg(QLatin1String(Dialog::staticMetaObject.className()))
                            .arg(m_timeoutMs)
                            .arg(other ? QLatin1String(other->metaObject()->className())
                                       : QLatin1String("none"));
        } else {
            m_answer(dialog);
            if (dialog && dialog->isVisible())
                m_failure = QStringLiteral("the answer left the %1 open")
                                .arg(QLatin1String(Dialog::staticMetaObject.className()));
        }
        // From now on any modal window is in the way of the blocking call.
        if (!m_failure.isEmpty()) {
            closeModal();
            m_sweep.start(10, this);
        }
    }

    static void closeModal()
    {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->reject();
        else if (QWidget *window = QApplication::activeModalWidget())
            window->close();
    }

    std::function<void(Dialog *)> m_answer;
    int m_timeoutMs;
    QString m_failure;
    QBasicTimer m_sweep;
};
