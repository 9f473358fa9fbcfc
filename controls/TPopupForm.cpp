#include "TPopupForm.h"

#include <memory>

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QStatusBar>

#include "Anchors.h"
#include "FormGeometry.h"
#include "PlainText.h"
#include "TApplication.h"
#include "TBoardHighlight.h"
#include "TButton.h"
#include "TRadioPanel.h"
#include "WindowKeeper.h"

namespace {

constexpr int ButtonWidth = 58;
constexpr int ButtonHeight = 25;
constexpr int StatusHeight = 19;

// Outer sizes: the smallest window, and the window without an option panel.
constexpr int PopupMinWidth = 194;
constexpr int PopupMinHeight = 122;
constexpr int PlainPopupHeight = 141;
// The description memo's height when there is no panel to say it.
constexpr int DefaultMemoHeight = 58;
// Client height below the panel: gap, buttons' gap and row, status bar.
constexpr int BelowPanel = 51;

// The first control inside Panel in the tab order that takes the focus
// from the keyboard; none when it holds no such control.
QWidget *firstTabStop(QWidget *Panel)
{
    for (QWidget *w = Panel->nextInFocusChain(); w != Panel; w = w->nextInFocusChain()) {
        if (Panel->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled()
            && w->isVisibleTo(Panel))
            return w;
    }
    return nullptr;
}

} // namespace

TPopupForm::TPopupForm(TBoardHighlight *owner)
    : QWidget(owner, Qt::Window)
    , FHighlight(owner)
{
    // A sizeable tool window with a small caption and a close box, above
    // the main window: the keeper gives it what tells the window manager so.
    // A tool window never keeps the application running by itself.
    setAttribute(Qt::WA_QuitOnClose, false);
    WindowKeeper *keeper = WindowKeeper::instance();
    keeper->manage(this, WindowKeeper::Role::Tool);
    connect(keeper, &WindowKeeper::pointerLeftFrame, this, [this](QWidget *window) {
        if (window == this)
            guarded(this, [this] { CMMouseLeave(); });
    });
}

TPopupForm *TPopupForm::Open(TBoardHighlight *Owner, std::function<QPoint()> Place)
{
    // The circle hears of its popup before anything below can call back.
    auto *popup = new TPopupForm(Owner);
    Owner->FPopup = popup;
    Owner->FPinned = false;

    TRadioPanel *panel = Owner->RadioPanel();
    const int memoHeight = panel ? panel->MemoHeight() : DefaultMemoHeight;
    const QSize panelClient = panel ? popup->AdoptPanel(panel, Owner->FPlainTitle) : QSize();
    const std::function<void()> fitSize = popup->SizeFitter(panelClient);
    setLiteralWindowTitle(popup, Owner->FPlainTitle);
    fitSize();
    popup->setTag(int(Owner->HighlightType()));

    QPointer<TBoardHighlight> self(Owner);
    popup->setOnClose([self](QObject *Sender, TCloseAction &Action) {
        if (self)
            self->PopupClose(Sender, Action);
    });
    popup->CreateControls(memoHeight);
    if (panel)
        popup->StatusMemo->setPlainText(panel->Lines().join(QLatin1Char('\n')));

    // The frame stays on the screen that holds the main window. Shown again
    // after the main window moved, the popup is placed anew unless the user
    // moved it.
    QPointer<QWidget> mainWindow = Owner->window();
    WindowKeeper::instance()->placeByFrame(popup, [popup, fitSize, Place = std::move(Place),
                                                   mainWindow]() {
        fitSize();
        WindowKeeper::instance()->moveFrameKeptOnScreen(popup, Place(), mainWindow);
    }, true);

    WindowKeeper::bringToFront(popup);
    if (panel)
        panel->setFocus(Qt::OtherFocusReason);
    else
        popup->DoneButton->setFocus(Qt::OtherFocusReason);
    return popup;
}

const QWidget *TPopupForm::Find(const QString &Caption, int Tag)
{
    const QString title = literalWindowTitle(Caption);
    for (const QWidget *window : QApplication::topLevelWidgets()) {
        // Menus' drop-downs and tool tips are windows to Qt but no forms.
        const Qt::WindowType type = window->windowType();
        if (type == Qt::Popup || type == Qt::ToolTip)
            continue;
        if (window->windowTitle() == title && window->property("Tag").toInt() == Tag)
            return window;
    }
    return nullptr;
}

QSize TPopupForm::AdoptPanel(TRadioPanel *Panel, const QString &Caption)
{
    setOnActivate(Panel->OnActivate());
    setOnDeactivate(Panel->OnDeactivate());
    Panel->move(0, 0);
    const QSize client(Panel->width(), Panel->height() + Panel->MemoHeight() + BelowPanel);
    resize(client);
    // Re-parenting hides a widget: show it once it is in the popup.
    Panel->setParent(this);
    Panel->show();
    setAnchors(Panel, Panel->FinalAnchors());
    Panel->InPopup = true;
    // The panel draws no focus of its own: the focus it is given goes on to
    // its first control, where the user sees it and types.
    Panel->setFocusProxy(firstTabStop(Panel));
    // Screen readers name the panel and its drop-down by the option.
    Panel->setAccessibleName(Caption);
    for (QComboBox *box : Panel->findChildren<QComboBox *>())
        box->setAccessibleName(Caption);
    return client;
}

std::function<void()> TPopupForm::SizeFitter(QSize ClientSize)
{
    auto sizedFrame = std::make_shared<QMargins>();
    return [this, ClientSize, sizedFrame, sized = std::make_shared<bool>(false)] {
        const QMargins frame = frameMargins(this);
        if (*sized && frame == *sizedFrame)
            return;
        *sized = true;
        *sizedFrame = frame;
        setMinimumSize(0, 0);
        if (ClientSize.isValid())
            resize(ClientSize);
        else
            setOuterSize(this, PopupMinWidth, PlainPopupHeight);
        const QSize outer = outerSize(this);
        if (outer.width() < PopupMinWidth || outer.height() < PopupMinHeight)
            setOuterSize(this, qMax(outer.width(), PopupMinWidth),
                         qMax(outer.height(), PopupMinHeight));
        setMinimumSize(size());
    };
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

// Qt shows a window's focus only once a key has moved it, and forgets that
// whenever it shows the window. Here the program, not a click, puts the
// focus into the window: it shows at once, as after a Tab.
void TPopupForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    setAttribute(Qt::WA_KeyboardFocusChange);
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

// The leave may come while the pointer is still on the window's frame, or
// while the user drags or sizes the window by it: the window keeper decides
// whether this is the leave, and watches the frame until it is.
bool TPopupForm::CMMouseLeave()
{
    const bool onCircles = FHighlight && FHighlight->PointerOnLinkedCircle();
    if (WindowKeeper::instance()->pointerLeaving(this, onCircles, FCloseOnLeave)
        != PointerWatch::LeaveAction::Close)
        return true;
    close();
    return false;
}
