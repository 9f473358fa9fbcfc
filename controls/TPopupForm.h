#pragma once

#include <functional>

#include <QPointer>
#include <QWidget>

#include "Events.h"

class QPlainTextEdit;
class QStatusBar;
class TBoardHighlight;
class TButton;
class TRadioPanel;

// What a window does once its close event has run: caHide (the default)
// hides it and keeps it, caNone keeps it open, caFree hides and deletes it,
// caMinimize minimises it.
enum TCloseAction { caNone, caHide, caFree, caMinimize };
using TCloseEvent = std::function<void(QObject *Sender, TCloseAction &Action)>;

// The small tool window of one set of linked highlight circles, above the
// main window. It hosts the option panel of the circles, the option's
// description and the Previous, Next and Done buttons. The circle it is
// opened for (Open, from the circle's ShowPopup) is its QObject parent, so
// the window dies with the circle; being a window keeps it a top-level
// window all the same. Closing only hides it.
class TPopupForm : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int Tag READ Tag WRITE setTag)

public:
    explicit TPopupForm(TBoardHighlight *owner);

    // Builds the popup of Owner's linked circles around Owner's option panel
    // (moved in from the main window), makes it Owner's popup, places its
    // frame's top-left at the point on the screen Place gives, kept on the
    // screen of Owner's window, and shows it with the focus in the panel, or
    // on Done without one. Place is asked again whenever the popup is placed
    // again, so that it answers for the main window as it stands then.
    static TPopupForm *Open(TBoardHighlight *Owner, std::function<QPoint()> Place);
    // The window, shown or hidden, captioned Caption and tagged Tag: the
    // popup of a set of circles with that title and type, whoever built it.
    static const QWidget *Find(const QString &Caption, int Tag);

    // The window's tag: the ordinal of its circles' highlight type, which
    // together with the caption identifies the popup of a set of circles.
    int Tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    // Raised when the window becomes and stops being the active window.
    const TNotifyEvent &OnActivate() const { return m_onActivate; }
    void setOnActivate(TNotifyEvent handler) { m_onActivate = std::move(handler); }
    const TNotifyEvent &OnDeactivate() const { return m_onDeactivate; }
    void setOnDeactivate(TNotifyEvent handler) { m_onDeactivate = std::move(handler); }
    // Raised by every close, from code or from the close box, before the
    // window hides.
    const TCloseEvent &OnClose() const { return m_onClose; }
    void setOnClose(TCloseEvent handler) { m_onClose = std::move(handler); }

    // Adds the status bar, the three buttons and the description memo (memo
    // height MemoHeight), laid out for the present client size and anchored
    // so that resizing keeps the layout.
    void CreateControls(int MemoHeight);

    QStatusBar *PopupStatus = nullptr;
    TButton *PreviousButton = nullptr;
    TButton *NextButton = nullptr;
    TButton *DoneButton = nullptr;
    QPlainTextEdit *StatusMemo = nullptr;

    // The circle that created the window and owns it.
    QPointer<TBoardHighlight> FHighlight;
    // Close as soon as the pointer leaves the window; set when the pointer
    // moved from the circle straight into the window.
    bool FCloseOnLeave = false;

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    // Takes the option panel in, at the top-left, and returns the client
    // size it asks for: the panel with the memo and the buttons below.
    QSize AdoptPanel(TRadioPanel *Panel, const QString &Caption);
    // Gives the window its first size (ClientSize, or the outer size of a
    // window without a panel) within the smallest outer size, and makes it
    // the minimum. Outer sizes depend on the frame: the sizing runs anew
    // whenever it is called with a frame other than the one it used.
    std::function<void()> SizeFitter(QSize ClientSize);

    void WMActivate(bool Active);
    // Returns true when the leave is only a move onto the window's own frame
    // or children, or the window is not to close on leaving.
    bool CMMouseLeave();

    int m_tag = 0;
    TNotifyEvent m_onActivate;
    TNotifyEvent m_onDeactivate;
    TCloseEvent m_onClose;
};
