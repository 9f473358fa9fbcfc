#pragma once

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "Events.h"
#include "HighlightTint.h"
#include "HighlightTypes.h"
#include "Messages.h"
#include "TColor.h"
#include "TPopupForm.h"
#include "TRadioPanel.h"

class TMainMenu;
class TMenuItem;

// The toolkit's mouse-enter and mouse-leave notifications.
constexpr unsigned CM_MOUSEENTER = 0xB013;
constexpr unsigned CM_MOUSELEAVE = 0xB014;

// A tinted circle over one spot of the card photograph. It shows the photo
// beneath it with a coloured ring: faint at rest, stronger once the mouse has
// touched it or while its popup is the active window, glowing when both
// hold. Entering it opens the popup of its option; clicking it pins the
// popup. Circles on the same picture panel with the same Title and
// HighlightType are linked: they light together and share one popup, one
// menu entry and one option panel.
class TBoardHighlight : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool CreatePopup READ CreatePopup WRITE setCreatePopup)
    Q_PROPERTY(HighlightTypes::THighlightType HighlightType READ HighlightType
                   WRITE setHighlightType)
    Q_PROPERTY(TRadioPanel *RadioPanel READ RadioPanel WRITE setRadioPanel)
    Q_PROPERTY(QString Title READ Title WRITE setTitle)
    Q_PROPERTY(TNotifyEvent OnClick READ OnClick WRITE setOnClick)

public:
    explicit TBoardHighlight(QWidget *parent = nullptr);
    ~TBoardHighlight() override;

    bool CreatePopup() const { return m_createPopup; }
    void setCreatePopup(bool on) { m_createPopup = on; }
    THighlightType HighlightType() const { return m_highlightType; }
    void setHighlightType(THighlightType Value);
    TRadioPanel *RadioPanel() const { return m_radioPanel; }
    // Refuses, silently, a panel already held by a circle not linked to this
    // one: an option panel is shared only among linked circles.
    void setRadioPanel(TRadioPanel *Value);
    QString Title() const { return m_title; }
    void setTitle(const QString &Value);

    const TNotifyEvent &OnClick() const { return m_onClick; }
    void setOnClick(TNotifyEvent handler) { m_onClick = std::move(handler); }

    // "&Clock &Rate" -> "Clock Rate": every ampersand goes.
    static QString StripAccelerators(const QString &S);
    // The title reduced to an ASCII identifier, the stem of the menu entry's
    // name: "&Communication Protocol" -> "CommunicationProtocol".
    static QString MakeIdentifier(const QString &S);
    // The circle's tint, see tintEllipse.
    static void TintEllipse(QImage &Bitmap, int W1, int H1, float Strength, TColor Color,
                            bool Glowing)
    {
        tintEllipse(Bitmap, W1, H1, Strength, Color, Glowing);
    }

    // Captures the photograph beneath the circle and computes the rest,
    // glow and hot images from it; run by the first paint, and again only
    // when the window's device pixel ratio changes (or, at a fractional
    // ratio, the circle's place in the window, which moves the sampling
    // grid). They are made at device resolution: the ellipse is the one
    // inscribed in the circle's rectangle of device pixels.
    void BuildImages();
    // The circle's rectangle in device pixels of its window at a pixel
    // ratio: the pixels whose centres lie inside the scaled logical one.
    QRect DeviceRect(qreal devicePixelRatio) const;

    // Mouse-enter and mouse-leave notifications. The platform's come with
    // WParam 0; a circle forwards them to its linked circles with WParam 1,
    // which are not forwarded again. Callable directly (tour, menus).
    void CMMouseEnter(TMessage &Message);
    void CMMouseLeave(TMessage &Message);
    // Whether the pointer is on this circle or one linked to it, which the
    // popup belongs to: a button held there is a click on them.
    bool PointerOnLinkedCircle() const;
    // Raises OnClick, then pins the popup.
    virtual void Click();

    void Pin();
    void PinPopup();
    void Unlight();
    void PopupActivated(bool Value);
    void SetPopupActive(bool Value, bool Linked);
    void PopupClose(QObject *Sender, TCloseAction &Action);
    // Shows the linked circles' popup, creating it when none exists.
    void ShowPopup();
    void DoneClick(QObject *Sender);

    // The entry of the circle's option in its type's main-menu menu.
    void RegisterMenuItem();
    void CheckMenuItem(bool Checked);
    void MenuItemClick(QObject *Sender);
    void PreviousClick(QObject *Sender);
    void NextClick(QObject *Sender);
    // The caption of the type's top-level menu, "&Settings" and so on.
    static QString TypeMenuCaption(THighlightType Type);
    // The circle's entry, and the type menu that holds it when asked.
    TMenuItem *FindMenuItem(TMenuItem **TypeMenu = nullptr) const;

    // Circles with the same parent picture panel, Title and HighlightType,
    // this one included, in the parent's child order; empty when the parent
    // is not a picture panel.
    QList<TBoardHighlight *> LinkedCircles() const;

    QImage FRestImage;
    QImage FGlowImage;
    QImage FHotImage;
    float FRestStrength = 0;
    float FGlowStrength = 0;
    float FHotStrength = 0;
    TColor FTintColor = 0;
    bool FLit = false;
    QPointer<TPopupForm> FPopup;
    QString FPlainTitle;
    QString FIdentTitle;
    QPointer<TMainMenu> FMenu;
    bool FPrepared = false;
    bool FPinned = false;
    bool FPopupActive = false;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void Prepare();
    QImage CaptureBackground(qreal ratio, const QRect &device) const;
    bool ImagesStale(qreal ratio) const;
    bool ParentIsBoardImage() const;
    bool IsLinkedTo(const TBoardHighlight *other) const;
    // How far the popup's frame stands from the picture panel: where the
    // option panel was designed, taken before the popup adopts the panel.
    QPoint PopupOffset() const;
    // Where the popup's frame goes on the screen, Offset from the picture
    // panel where that panel stands now.
    QPoint PopupPlace(QPoint Offset) const;
    // Previous (-1) and Next (+1): close this popup and open the neighbouring
    // entry's, wrapping round at either end.
    void StepToEntry(int Direction);

    bool m_createPopup = true;
    THighlightType m_highlightType = htOptions;
    QPointer<TRadioPanel> m_radioPanel;
    QString m_title;
    TNotifyEvent m_onClick;
    bool m_pressed = false;
    // What the images were built for.
    qreal m_imageRatio = 0;
    QPoint m_imageOrigin;
};
