#pragma once

#include <QPointer>
#include <QWidget>

#include "Align.h"
#include "Anchors.h"
#include "Events.h"
#include "Messages.h"
#include "MouseEvents.h"
#include "SizeConstraints.h"

class TBoardHighlight;
class TMainMenu;
class TPicture;
class TPopupMenu;

// The panel that shows the card photograph. Highlight circles sit on it as
// child controls. It centres itself in its window at every paint and
// remembers where it stood before the first centring. An aligned panel
// (Align other than alNone) stands where its alignment puts it instead.
//
// Its mouse events are the panel's own: a press, release or move over a
// circle belongs to the circle, never to the panel beneath it. A left press
// and release inside the panel is a click; the second press of a double
// click raises OnDblClick and a mouse-down marked ssDouble, and its release
// is no click.
class TBoardImage : public QWidget
{
    Q_OBJECT
    Q_MOC_INCLUDE("TBoardHighlight.h")
    Q_MOC_INCLUDE("TMainMenu.h")
    Q_MOC_INCLUDE("TPicture.h")
    Q_MOC_INCLUDE("TPopupMenu.h")
    Q_PROPERTY(TBoardHighlight *First READ First WRITE setFirst)
    Q_PROPERTY(TMainMenu *Menu READ Menu WRITE setMenu)
    Q_PROPERTY(AlignTypes::TAlign Align READ Align WRITE setAlign)
    Q_PROPERTY(AnchorKinds::TAnchors Anchors READ Anchors WRITE setAnchors)
    Q_PROPERTY(TSizeConstraints Constraints READ Constraints WRITE setConstraints)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)
    Q_PROPERTY(bool ParentShowHint READ ParentShowHint WRITE setParentShowHint)
    Q_PROPERTY(TPopupMenu *PopupMenu READ PopupMenu WRITE setPopupMenu)
    Q_PROPERTY(bool ShowHint READ ShowHint WRITE setShowHint)
    Q_PROPERTY(bool Visible READ Visible WRITE setVisible)
    Q_PROPERTY(bool CenterOnForm READ CenterOnForm WRITE setCenterOnForm)
    Q_PROPERTY(bool Scale READ Scale WRITE setScale)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE setAutoSize)
    Q_PROPERTY(bool Center READ Center WRITE setCenter)
    Q_PROPERTY(TPicture *Picture READ Picture WRITE setPicture)
    Q_PROPERTY(bool Stretch READ Stretch WRITE setStretch)
    Q_PROPERTY(bool Transparent READ Transparent WRITE setTransparent)
    Q_PROPERTY(TNotifyEvent OnClick READ OnClick WRITE setOnClick)
    Q_PROPERTY(TNotifyEvent OnDblClick READ OnDblClick WRITE setOnDblClick)
    Q_PROPERTY(TMouseEvent OnMouseDown READ OnMouseDown WRITE setOnMouseDown)
    Q_PROPERTY(TMouseMoveEvent OnMouseMove READ OnMouseMove WRITE setOnMouseMove)
    Q_PROPERTY(TMouseEvent OnMouseUp READ OnMouseUp WRITE setOnMouseUp)

public:
    explicit TBoardImage(QWidget *parent = nullptr);
    ~TBoardImage() override;

    TBoardHighlight *First() const;
    void setFirst(TBoardHighlight *circle);
    TMainMenu *Menu() const;
    void setMenu(TMainMenu *menu);

    bool CenterOnForm() const { return m_centerOnForm; }
    void setCenterOnForm(bool on) { m_centerOnForm = on; }
    bool Scale() const { return m_scale; }
    void setScale(bool on);
    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool on);
    bool Center() const { return m_center; }
    void setCenter(bool on);
    bool Stretch() const { return m_stretch; }
    void setStretch(bool on);
    bool Transparent() const { return m_transparent; }
    void setTransparent(bool on);

    TAlign Align() const;
    void setAlign(TAlign value);
    TAnchors Anchors() const;
    void setAnchors(TAnchors value);
    TSizeConstraints Constraints() const;
    void setConstraints(const TSizeConstraints &value);
    // The panel's own setting, whatever its parent's.
    bool Enabled() const { return !testAttribute(Qt::WA_ForceDisabled); }
    // Shown with its parent; a panel the definition hides stays hidden.
    bool Visible() const;
    // Opens at the pointer when the panel itself (not a circle) is clicked
    // with the right button.
    TPopupMenu *PopupMenu() const;
    void setPopupMenu(TPopupMenu *menu);
    // The panel takes its parent's ShowHint while ParentShowHint is on;
    // setting ShowHint turns ParentShowHint off. The panel publishes no hint
    // text of its own, so the pair only carries the setting.
    bool ShowHint() const;
    void setShowHint(bool on);
    bool ParentShowHint() const { return m_parentShowHint; }
    void setParentShowHint(bool on) { m_parentShowHint = on; }

    const TNotifyEvent &OnClick() const { return FOnClick; }
    void setOnClick(TNotifyEvent handler) { FOnClick = std::move(handler); }
    const TNotifyEvent &OnDblClick() const { return FOnDblClick; }
    void setOnDblClick(TNotifyEvent handler) { FOnDblClick = std::move(handler); }
    const TMouseEvent &OnMouseDown() const { return FOnMouseDown; }
    void setOnMouseDown(TMouseEvent handler) { FOnMouseDown = std::move(handler); }
    const TMouseMoveEvent &OnMouseMove() const { return FOnMouseMove; }
    // Moves without a button held reach the panel only while a handler is set.
    void setOnMouseMove(TMouseMoveEvent handler);
    const TMouseEvent &OnMouseUp() const { return FOnMouseUp; }
    void setOnMouseUp(TMouseEvent handler) { FOnMouseUp = std::move(handler); }

    // Raise OnClick and OnDblClick, as a left click and a double click do.
    virtual void Click();
    virtual void DblClick();

    TPicture *Picture() const { return m_picture; }
    void setPicture(const TPicture *picture); // copies into the panel's own picture

    // Where the panel stands once it has centred itself on its window's
    // outer size as that is now (it moves there when it next paints).
    QPoint Place() const;

    // The rectangle the picture is drawn into.
    QRect TargetRect() const;
    // Draws the picture into TargetRect as the panel shows it on a device of
    // the given pixel ratio: above 1 the picture's double-resolution image
    // when it has one, at the same logical size. Used by the panel's paint
    // and by the circles that show the photograph beneath them.
    void DrawPicture(QPainter &painter, qreal devicePixelRatio) const;
    // Auto-size query: proposes the picture's width unless the alignment
    // sets the width (top, bottom, client), and its height unless the
    // alignment sets the height (left, right, client); always true.
    bool CanAutoSize(int &newWidth, int &newHeight) const;
    // Palette handle of the picture's graphic: displays here have none.
    quintptr PaletteHandle() const { return 0; }

    // Written once, at the first paint, before the panel centres itself.
    bool FHomeTaken = false;
    int FHomeLeft = 0;
    int FHomeTop = 0;
    bool FDrawing = false;
    double FAspectRatio = 1.0;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void WMStartTour(TMessage &message);

private:
    void PictureChange(QObject *sender);
    bool UpdatePalette();
    // The button of an event at a point of the panel itself, not of a child.
    bool ownMouseEvent(QMouseEvent *event, TMouseButton &button) const;
    void mouseDown(QMouseEvent *event, TMouseButton button, TShiftState extra);

    TPicture *m_picture;
    bool m_stretch = false;
    bool m_center = false;
    bool m_transparent = false;
    bool m_scale = true;
    bool m_autoSize = true;
    bool m_centerOnForm = true;
    QPointer<TMainMenu> m_menu;
    QPointer<TBoardHighlight> m_first;
    QPointer<TPopupMenu> m_popupMenu;
    bool m_showHint = false;
    bool m_parentShowHint = true;
    TNotifyEvent FOnClick;
    TNotifyEvent FOnDblClick;
    TMouseEvent FOnMouseDown;
    TMouseMoveEvent FOnMouseMove;
    TMouseEvent FOnMouseUp;
    bool m_clickPending = false;          // a left press that a release may complete
    Qt::MouseButtons m_ownPresses;        // buttons pressed on the panel itself
};
