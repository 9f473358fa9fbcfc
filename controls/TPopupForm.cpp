#include "TPopupForm.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QStatusBar>

#include "Anchors.h"
#include "TApplication.h"
#include "TBoardHighlight.h"
#include "TButton.h"
#include "WindowKeeper.h"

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
    WindowKeeper *keeper = WindowKeeper::instance();
    keeper->manage(this, WindowKeeper::Role::Tool);
    connect(keeper, &WindowKeeper::pointerLeftFrame, this, [this](QWidget *window) {
        if (window == this)
            guarded(this, [this] { CMMouseLeave(); });
    });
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

void TPopupForm::leaveEvent(QEvent *event)
{
    if (CMMouseLeave())
        QWidget::leaveEvent(event);
}

// The leave arrives while the pointer is still on the window's frame (its
// caption bar or edges), and leaving the frame afterwards raises nothing: the
// window keeper says when the pointer has left the frame, which then counts
// as the leave. While a mouse button is held the user drags or sizes the
// window by its frame, and the window follows the pointer.
bool TPopupForm::CMMouseLeave()
{
    WindowKeeper *keeper = WindowKeeper::instance();
    const WindowKeeper::PointerPlace place = keeper->pointerPlace(this);
    const bool inside = place != WindowKeeper::PointerPlace::Outside;
    if (FCloseOnLeave
        && (place == WindowKeeper::PointerPlace::Frame
            || (!inside && keeper->mouseButtonHeld())))
        keeper->watchPointerLeaving(this);
    if (inside || !FCloseOnLeave || keeper->isWatchingPointer(this))
        return true;
    close();
    return false;
}
