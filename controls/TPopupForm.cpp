#include "TPopupForm.h"

#include <QCloseEvent>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QCursor>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTimer>
#include <QTimerEvent>

#include <memory>

#include "Anchors.h"
#include "FormGeometry.h"
#include "TApplication.h"
#include "TBoardHighlight.h"
#include "TButton.h"

namespace {

constexpr int ButtonWidth = 58;
constexpr int ButtonHeight = 25;
constexpr int StatusHeight = 19;

// A resizable tool window with a small caption bar and a close box only:
// window managers offer tool windows minimise and maximise buttons unless
// told otherwise, and a maximised popup would cover the guide for good.
constexpr Qt::WindowFlags SizeToolWindow = Qt::Tool | Qt::CustomizeWindowHint
    | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

} // namespace

TPopupForm::TPopupForm(TBoardHighlight *owner)
    : QWidget(owner, SizeToolWindow | Qt::WindowStaysOnTopHint)
    , FHighlight(owner)
{
    // A tool window never keeps the application running by itself.
    setAttribute(Qt::WA_QuitOnClose, false);
}

void TPopupForm::CreateControls(int MemoHeight)
{
    PopupStatus = new QStatusBar;
    PopupStatus->setObjectName(QStringLiteral("PopupStatus"));
    PopupStatus->setParent(this);
    // Its layout would otherwise hold the bar at its size hint's height.
    PopupStatus->setMinimumHeight(0);
    PopupStatus->setGeometry(0, height() - StatusHeight, width(), StatusHeight);
    setAnchors(PopupStatus, akLeft | akRight | akBottom);

    // Each button runs its handler as a method of the circle that owns the
    // window; the circle may be gone by the time a queued click arrives.
    auto addButton = [this](const char *name, const QString &caption, int left,
                             TAnchors anchors, void (TBoardHighlight::*handler)(QObject *)) {
        auto *button = new TButton;
        button->setObjectName(QLatin1String(name));
        button->setParent(this);
        button->setText(caption);
        button->setGeometry(left, height() - 44, ButtonWidth, ButtonHeight);
        setAnchors(button, anchors);
        QPointer<TBoardHighlight> circle = FHighlight;
        button->setOnClick([circle, handler](QObject *sender) {
            if (circle)
                (circle.data()->*handler)(sender);
        });
        return button;
    };
    PreviousButton = addButton("PreviousButton", QStringLiteral("Previous"), 6,
                               akLeft | akBottom, &TBoardHighlight::PreviousClick);
    NextButton = addButton("NextButton", QStringLiteral("Next"), (width() - ButtonWidth) / 2,
                           akBottom, &TBoardHighlight::NextClick);
    DoneButton = addButton("DoneButton", QStringLiteral("Done"), width() - 64,
                           akRight | akBottom, &TBoardHighlight::DoneClick);

    StatusMemo = new QPlainTextEdit;
    StatusMemo->setObjectName(QStringLiteral("StatusMemo"));
    StatusMemo->setParent(this);
    StatusMemo->setReadOnly(true);
    StatusMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    StatusMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StatusMemo->setGeometry(6, DoneButton->y() - 6 - MemoHeight, width() - 12, MemoHeight);
    setAnchors(StatusMemo, akLeft | akTop | akRight | akBottom);
}

bool TPopupForm::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::WindowActivate:
        WMActivate(true);
        break;
    case QEvent::WindowDeactivate:
        WMActivate(false);
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

// Esc closes the window as Done does. It reaches the window only when no
// control inside used it: an open drop-down list takes it first and closes
// only itself. (A window-wide shortcut would fire past the open list.)
void TPopupForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && DoneButton) {
        DoneButton->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TPopupForm::WMActivate(bool Active)
{
    guarded(this, [&] {
        if (FHighlight)
            FHighlight->PopupActivated(Active);
        const TNotifyEvent handler = Active ? m_onActivate : m_onDeactivate;
        if (handler)
            handler(this);
    });
}

void TPopupForm::closeEvent(QCloseEvent *event)
{
    TCloseAction action = caHide;
    if (m_onClose) {
        const TCloseEvent handler = m_onClose;
        guarded(this, [&] { handler(this, action); });
    }
    switch (action) {
    case caNone:
        event->ignore();
        break;
    case caMinimize:
        event->ignore();
        showMinimized();
        break;
    case caFree:
        event->accept();
        deleteLater();
        break;
    case caHide:
        event->accept();
        break;
    }
}

void TPopupForm::enterEvent(QEnterEvent *event)
{
    // An enter can arrive late, after the pointer has gone on: only a
    // pointer that is really back in the client area ends the watch.
    if (m_frameWatch && geometry().contains(QCursor::pos())) {
        killTimer(m_frameWatch);
        m_frameWatch = 0;
    }
    QWidget::enterEvent(event);
}

void TPopupForm::leaveEvent(QEvent *event)
{
    if (CMMouseLeave())
        QWidget::leaveEvent(event);
}

// The leave arrives while the pointer is still on the window's frame (its
// caption bar or edges), and leaving the frame afterwards raises nothing:
// the pointer is watched until it comes back into the client area, which
// raises an enter, or leaves the frame, which counts as the leave.
void TPopupForm::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_frameWatch) {
        QWidget::timerEvent(event);
        return;
    }
    const QPoint pointer = QCursor::pos();
    const bool onFrame = QRect(pos(), outerSize(this)).contains(pointer);
    if (!isVisible() || !FCloseOnLeave || geometry().contains(pointer) || !onFrame) {
        killTimer(m_frameWatch);
        m_frameWatch = 0;
    }
    if (isVisible() && FCloseOnLeave && !onFrame)
        CMMouseLeave();
}

bool TPopupForm::CMMouseLeave()
{
    const QPoint p = QCursor::pos() - pos();
    const bool inside = QRect(QPoint(0, 0), outerSize(this)).contains(p);
    if (inside && FCloseOnLeave && !m_frameWatch && !geometry().contains(QCursor::pos()))
        m_frameWatch = startTimer(50);
    if (inside || !FCloseOnLeave)
        return true;
    close();
    return false;
}

void TPopupForm::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        keepNormalState(static_cast<QWindowStateChangeEvent *>(event)->oldState());
}

void TPopupForm::keepNormalState(Qt::WindowStates oldState)
{
    constexpr Qt::WindowStates notForTools = Qt::WindowMaximized | Qt::WindowMinimized
                                             | Qt::WindowFullScreen;
    if (!(windowState() & notForTools))
        return;
    const bool minimised = windowState() & Qt::WindowMinimized;
    // Queued: the window manager is still in the middle of the change.
    QPointer<TPopupForm> self(this);
    QPointer<QWidget> main = Application()->mainForm();
    const Qt::WindowStates mainState = main ? main->windowState() & ~Qt::WindowMinimized
                                            : Qt::WindowNoState;
    QTimer::singleShot(0, this, [self, oldState, notForTools] {
        if (self)
            self->setWindowState(oldState & ~notForTools);
    });
    if (!minimised || !main || main == this)
        return;
    // Window managers may minimise a tool window's whole group with it, the
    // main window included: bring it back as it was, within a moment.
    auto *restore = new QTimer(this);
    auto ticks = std::make_shared<int>(20);
    restore->setInterval(50);
    connect(restore, &QTimer::timeout, this, [restore, ticks, main, mainState] {
        if (main && main->isMinimized()) {
            main->setWindowState(mainState);
            main->show();
        }
        if (--*ticks <= 0)
            restore->deleteLater();
    });
    restore->start();
}
