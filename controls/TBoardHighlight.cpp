#include "TBoardHighlight.h"

#include <cmath>
#include <memory>

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>

#include "Anchors.h"
#include "ComponentNames.h"
#include "FormGeometry.h"
#include "PlainText.h"
#include "TApplication.h"
#include "TBoardImage.h"
#include "TButton.h"
#include "TMainMenu.h"
#include "TMenuItem.h"
#include "TPicture.h"
#include "WindowKeeper.h"

namespace {

bool hasClassName(const QObject *object, const char *name)
{
    return object
           && QLatin1String(object->metaObject()->className())
                      .compare(QLatin1String(name), Qt::CaseInsensitive)
                  == 0;
}

// Children of the circle's parent that are highlight circles by class name;
// a derived class under another name does not count.
QList<TBoardHighlight *> circlesOf(const QWidget *parent)
{
    QList<TBoardHighlight *> result;
    if (!parent)
        return result;
    for (QObject *child : parent->children())
        if (hasClassName(child, "TBoardHighlight"))
            result << static_cast<TBoardHighlight *>(child);
    return result;
}

// The handlers re-enter one another through the linked circles; a circle
// may even be deleted on the way, so the loops hold guarded pointers.
QList<QPointer<TBoardHighlight>> guardedList(const QList<TBoardHighlight *> &circles)
{
    return {circles.cbegin(), circles.cend()};
}

bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
           || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool isIdentStart(QChar c)
{
    return isAsciiLetter(c) || c == QLatin1Char('_');
}

bool isIdentChar(QChar c)
{
    return isIdentStart(c) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

bool isValidIdent(const QString &s)
{
    if (s.isEmpty() || !isIdentStart(s.front()))
        return false;
    for (QChar c : s)
        if (!isIdentChar(c))
            return false;
    return true;
}

// Captions of the top-level menus a type's menu goes in front of.
QStringList menusAfter(THighlightType type)
{
    switch (type) {
    case htSettings:
        return {QStringLiteral("&Calibration"), QStringLiteral("&Options"),
                QStringLiteral("&Help")};
    case htCalibration:
        return {QStringLiteral("&Options"), QStringLiteral("&Help")};
    case htOptions:
        break;
    }
    return {QStringLiteral("&Help")};
}

QString menuStem(THighlightType type)
{
    switch (type) {
    case htOptions:
        return QStringLiteral("Options");
    case htCalibration:
        return QStringLiteral("Calibration");
    case htSettings:
        break;
    }
    return QStringLiteral("Settings");
}

constexpr int PopupMinWidth = 194;
constexpr int PopupMinHeight = 122;
constexpr int PlainPopupHeight = 141;
constexpr int DefaultMemoHeight = 58;

} // namespace

TBoardHighlight::TBoardHighlight(QWidget *parent)
    : QWidget(parent)
{
    resize(65, 65);
    // The stored type starts at htOptions so that the writer loads the
    // colour and strengths of htSettings in full.
    setHighlightType(htSettings);
}

TBoardHighlight::~TBoardHighlight()
{
    // The popup is a QObject child and would go with QWidget's destructor,
    // but by then this object is no longer a TBoardHighlight: its last
    // deactivation must not call back into a half-destroyed circle.
    if (FPopup) {
        FPopup->FHighlight = nullptr;
        delete FPopup.data();
    }
}

// ---------------------------------------------------------------------------
// Properties

void TBoardHighlight::setHighlightType(THighlightType Value)
{
    if (Value == m_highlightType)
        return;
    m_highlightType = Value;
    switch (Value) {
    case htOptions:
        FTintColor = clBlue;
        FRestStrength = 0.25f;
        FHotStrength = 0.5f;
        FGlowStrength = 1.0f;
        break;
    case htSettings:
        FTintColor = clYellow;
        FRestStrength = 0.5f;
        FHotStrength = 0.75f;
        FGlowStrength = 1.0f;
        break;
    case htCalibration:
        FTintColor = clRed;
        FRestStrength = 0.5f;
        FHotStrength = 0.75f;
        FGlowStrength = 1.0f;
        break;
    }
    update();
}

void TBoardHighlight::setTitle(const QString &Value)
{
    if (Value == m_title)
        return;
    m_title = Value;
    FPlainTitle = StripAccelerators(Value);
    FIdentTitle = MakeIdentifier(Value);
    setAccessibleName(FPlainTitle);
}

void TBoardHighlight::setRadioPanel(TRadioPanel *Value)
{
    if (Value == m_radioPanel)
        return;
    if (!Value) {
        m_radioPanel = nullptr;
        return;
    }
    // Any parent will do here: a panel is shared only among linked circles.
    for (const TBoardHighlight *other : circlesOf(parentWidget())) {
        if (other != this && other->RadioPanel() == Value
            && (other->Title() != m_title || other->HighlightType() != m_highlightType))
            return;
    }
    m_radioPanel = Value;
}

// ---------------------------------------------------------------------------
// Title forms

QString TBoardHighlight::StripAccelerators(const QString &S)
{
    QString result = S;
    result.remove(QLatin1Char('&'));
    return result;
}

QString TBoardHighlight::MakeIdentifier(const QString &S)
{
    if (S.isEmpty() || isValidIdent(S))
        return S;
    QString result = S;
    while (!result.isEmpty() && !isIdentStart(result.front()))
        result.remove(0, 1);
    int i = 1;
    while (i < result.size()) {
        if (isIdentChar(result.at(i)))
            ++i;
        else
            result.remove(i, 1);
    }
    return result;
}

// ---------------------------------------------------------------------------
// Images

void TBoardHighlight::TintEllipse(QImage &Bitmap, int W1, int H1, float Strength, TColor Color,
                                  bool Glowing)
{
    if (W1 <= 0 || H1 <= 0 || Bitmap.format() != QImage::Format_RGB32
        || Bitmap.width() <= W1 || Bitmap.height() <= H1)
        return;

    // The scale factors, u, v, d, the root and the weight are single-precision
    // variables, but each expression is worked out at full precision and
    // rounded once, as it is stored: rounding u * u and v * v separately
    // before the sum moves d by an ulp and flips the rounding of some pixels.
    // The products of floats by small integers and of floats by floats are
    // exact in double, so double gives the same values as wider types would.
    // The final blend is formed at full precision too.
    const double c[3] = {double((Color >> 16) & 0xFF), double((Color >> 8) & 0xFF),
                         double(Color & 0xFF)}; // blue, green, red
    const float sx = float(2.0 / double(W1));
    const float sy = float(2.0 / double(H1));
    for (int y = 0; y <= H1; ++y) {
        uchar *row = Bitmap.scanLine(y);
        const float v = float(double(y) * double(sy) - 1.0);
        for (int x = 0; x <= W1; ++x) {
            const float u = float(double(x) * double(sx) - 1.0);
            const float d = float(double(u) * double(u) + double(v) * double(v));
            if (d >= 1.0f)
                continue;
            uchar *pixel = row + 4 * x;
            float a;
            if (d < 0.5929) { // 0.77 squared, compared exactly
                a = 0.16f;
            } else {
                const float root = std::sqrt(d);
                a = float(1.0 - 8.0 * std::fabs(double(root) - 0.875));
                if (Glowing) {
                    a = 2.0f * a;
                    if (a > 1.0f) {
                        // The white core. Qt's RGB32 needs its unused byte
                        // at 0xFF, so only blue, green and red are set.
                        pixel[0] = pixel[1] = pixel[2] = 0xFF;
                        a = 2.0f - a;
                    }
                }
            }
            a = float(double(a) * double(Strength));
            const float b = float(1.0 - double(a));
            for (int i = 0; i < 3; ++i) {
                const double value = std::nearbyint(double(pixel[i]) * b + c[i] * a);
                pixel[i] = uchar(qBound(0.0, value, 255.0));
            }
        }
    }
}

QRect TBoardHighlight::DeviceRect(qreal devicePixelRatio) const
{
    const QPoint origin = mapTo(window(), QPoint(0, 0));
    // Pixel i is covered when its centre i + 0.5 lies in [a, b).
    const auto first = [devicePixelRatio](int logical) {
        return int(std::ceil(logical * devicePixelRatio - 0.5));
    };
    return QRect(QPoint(first(origin.x()), first(origin.y())),
                 QPoint(first(origin.x() + width()) - 1, first(origin.y() + height()) - 1));
}

QImage TBoardHighlight::CaptureBackground(qreal ratio, const QRect &device) const
{
    QImage image(device.size(), QImage::Format_RGB32);
    QWidget *parent = parentWidget();
    image.fill(parent ? parent->palette().window().color() : palette().window().color());
    if (!parent || image.isNull())
        return image;

    // A picture panel's photograph is drawn straight from its picture, as
    // the panel draws it, so no paint of the panel is re-entered. Above
    // ratio 1 it is drawn through the same device transform as on screen:
    // window offset, scale, then the circle's device pixels cut out.
    auto *board = ParentIsBoardImage() ? qobject_cast<TBoardImage *>(parent) : nullptr;
    if (board && board->Picture()) {
        QPainter painter(&image);
        if (ratio == 1) {
            painter.translate(-pos());
        } else {
            painter.translate(-device.topLeft());
            painter.scale(ratio, ratio);
            painter.translate(board->mapTo(window(), QPoint(0, 0)));
        }
        board->DrawPicture(painter, ratio);
        return image;
    }
    image.setDevicePixelRatio(ratio);
    parent->render(&image, QPoint(), QRegion(geometry()), QWidget::DrawWindowBackground);
    image.setDevicePixelRatio(1);
    return image;
}

void TBoardHighlight::BuildImages()
{
    const qreal ratio = devicePixelRatioF();
    const QRect device = DeviceRect(ratio);
    const QImage background = CaptureBackground(ratio, device);
    const int w1 = device.width() - 1;
    const int h1 = device.height() - 1;
    struct Variant
    {
        QImage *image;
        float strength;
        bool glowing;
    };
    for (const Variant &v : {Variant{&FRestImage, FRestStrength, false},
                             Variant{&FGlowImage, FGlowStrength, true},
                             Variant{&FHotImage, FHotStrength, false}}) {
        *v.image = background.copy();
        TintEllipse(*v.image, w1, h1, v.strength, FTintColor, v.glowing);
        v.image->setDevicePixelRatio(ratio);
    }
    m_imageRatio = ratio;
    m_imageOrigin = mapTo(window(), QPoint(0, 0));
}

bool TBoardHighlight::ImagesStale(qreal ratio) const
{
    if (ratio != m_imageRatio)
        return true;
    // At a whole ratio every place gives the same device pixels; at a
    // fractional one the photograph is resampled on another grid.
    return ratio != std::floor(ratio) && mapTo(window(), QPoint(0, 0)) != m_imageOrigin;
}

void TBoardHighlight::Prepare()
{
    BuildImages();
    const auto *board = ParentIsBoardImage() ? qobject_cast<TBoardImage *>(parentWidget())
                                             : nullptr;
    if (board) {
        FMenu = board->Menu();
        RegisterMenuItem();
    } else {
        FMenu = nullptr;
    }
}

void TBoardHighlight::paintEvent(QPaintEvent *)
{
    const qreal ratio = devicePixelRatioF();
    if (!FPrepared) {
        guarded(this, [this] { Prepare(); });
        FPrepared = true;
    } else if (ImagesStale(ratio)) {
        // Moved to a screen of another ratio: the images of the old one
        // would be resampled, blurred or blocky.
        guarded(this, [this] { BuildImages(); });
    }
    const QImage &image = FPopupActive && FLit   ? FGlowImage
                          : FPopupActive || FLit ? FHotImage
                                                 : FRestImage;
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (ratio == 1) {
        painter.drawImage(QPoint(0, 0), image);
    } else {
        // The image's top-left device pixel lands on the device rectangle's.
        const QPointF at = QPointF(DeviceRect(ratio).topLeft()) / ratio
                           - QPointF(mapTo(window(), QPoint(0, 0)));
        painter.drawImage(at, image);
    }
}

// ---------------------------------------------------------------------------
// Linked circles

bool TBoardHighlight::ParentIsBoardImage() const
{
    return hasClassName(parentWidget(), "TBoardImage");
}

bool TBoardHighlight::IsLinkedTo(const TBoardHighlight *other) const
{
    return other->m_title == m_title && other->m_highlightType == m_highlightType;
}

QList<TBoardHighlight *> TBoardHighlight::LinkedCircles() const
{
    QList<TBoardHighlight *> result;
    if (!ParentIsBoardImage())
        return result;
    for (TBoardHighlight *circle : circlesOf(parentWidget()))
        if (IsLinkedTo(circle))
            result << circle;
    return result;
}

// ---------------------------------------------------------------------------
// Mouse and click

void TBoardHighlight::CMMouseEnter(TMessage &Message)
{
    if (FLit)
        return;
    FLit = true;
    update();
    if (m_createPopup)
        ShowPopup();
    if (Message.WParam == 1)
        return;
    for (const QPointer<TBoardHighlight> &circle : guardedList(LinkedCircles())) {
        if (!circle)
            continue;
        TMessage forwarded{CM_MOUSEENTER, 1, 0, 0};
        circle->CMMouseEnter(forwarded);
    }
}

void TBoardHighlight::CMMouseLeave(TMessage &Message)
{
    if (!FLit)
        return;
    if (FPopup && !FPinned) {
        WindowKeeper *keeper = WindowKeeper::instance();
        if (keeper->pointerPlace(FPopup) != WindowKeeper::PointerPlace::Outside) {
            // The pointer went from the circle into the popup: hold it open
            // until the pointer leaves the popup. Straight onto its frame,
            // the popup sees no leave of its own: the keeper tells it.
            FPopup->FCloseOnLeave = true;
            Pin();
            keeper->watchPointerLeaving(FPopup);
        } else {
            FPopup->close();
        }
    }
    if (Message.WParam == 1)
        return;
    for (const QPointer<TBoardHighlight> &circle : guardedList(LinkedCircles())) {
        if (!circle)
            continue;
        TMessage forwarded{CM_MOUSELEAVE, 1, 0, 0};
        circle->CMMouseLeave(forwarded);
    }
}

void TBoardHighlight::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    guarded(this, [this] {
        TMessage message{CM_MOUSEENTER, 0, 0, 0};
        CMMouseEnter(message);
    });
}

void TBoardHighlight::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    guarded(this, [this] {
        TMessage message{CM_MOUSELEAVE, 0, 0, 0};
        CMMouseLeave(message);
    });
}

void TBoardHighlight::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // The circle takes the press: the picture panel beneath does not see it.
    m_pressed = true;
    event->accept();
}

void TBoardHighlight::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const bool click = m_pressed && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (click)
        guarded(this, [this] { Click(); });
}

void TBoardHighlight::Click()
{
    if (m_onClick) {
        const TNotifyEvent handler = m_onClick;
        handler(this);
    }
    Pin();
}

void TBoardHighlight::Pin()
{
    if (FPopup) {
        FPinned = true;
        CheckMenuItem(true);
    }
    for (const QPointer<TBoardHighlight> &circle : guardedList(LinkedCircles()))
        if (circle)
            circle->PinPopup();
}

void TBoardHighlight::PinPopup()
{
    if (!FPopup)
        return;
    FPinned = true;
    CheckMenuItem(true);
    if (FPopup->isVisible())
        FPopup->activateWindow();
}

// ---------------------------------------------------------------------------
// Popup activation and closing

void TBoardHighlight::PopupActivated(bool Value)
{
    SetPopupActive(Value, true);
}

void TBoardHighlight::SetPopupActive(bool Value, bool Linked)
{
    FPopupActive = Value;
    raise();
    update();
    if (!Linked || !ParentIsBoardImage())
        return;
    // Raising a circle moves it to the end of the child list: the walk then
    // finds the next child at the same index, one fewer to go.
    QWidget *parent = parentWidget();
    int i = 0;
    int n = parent->children().size();
    while (i < n) {
        QObject *child = parent->children().value(i);
        auto *circle = hasClassName(child, "TBoardHighlight")
                           ? static_cast<TBoardHighlight *>(child)
                           : nullptr;
        if (circle && circle != this && IsLinkedTo(circle)) {
            circle->SetPopupActive(Value, false);
            --n;
        } else {
            ++i;
        }
    }
}

void TBoardHighlight::PopupClose(QObject *Sender, TCloseAction &Action)
{
    Q_UNUSED(Sender);
    Q_UNUSED(Action); // left as it is: the popup hides and is kept
    CheckMenuItem(false);
    if (FPopup)
        FPopup->FCloseOnLeave = false;
    Unlight();
    for (const QPointer<TBoardHighlight> &circle : guardedList(LinkedCircles()))
        if (circle && circle != this)
            circle->Unlight();
}

void TBoardHighlight::Unlight()
{
    FLit = false;
    update();
}

void TBoardHighlight::DoneClick(QObject *Sender)
{
    Q_UNUSED(Sender);
    if (FPopup)
        FPopup->close();
}

// ---------------------------------------------------------------------------
// The popup window

void TBoardHighlight::ShowPopup()
{
    // 1. Our own popup is only shown again; a hidden one comes back unpinned.
    if (FPopup) {
        if (!FPopup->isVisible())
            FPinned = false;
        WindowKeeper::bringToFront(FPopup);
        return;
    }

    // 2. A linked circle owns the popup and shows it when the forwarded
    // mouse-enter reaches it.
    const int tag = int(m_highlightType);
    for (const QWidget *window : QApplication::topLevelWidgets()) {
        // Menus' drop-downs and tool tips are windows to Qt but no forms.
        const Qt::WindowType type = window->windowType();
        if (type == Qt::Popup || type == Qt::ToolTip)
            continue;
        if (window->windowTitle() == literalWindowTitle(FPlainTitle)
            && window->property("Tag").toInt() == tag)
            return;
    }

    // 3. A new tool window, owned by this circle.
    auto *popup = new TPopupForm(this);
    FPopup = popup;
    popup->FHighlight = this;
    FPinned = false;

    // 4. Adopt the option panel and size the client area around it.
    TRadioPanel *panel = m_radioPanel;
    int memoHeight = DefaultMemoHeight;
    int panelLeft = 0;
    int panelTop = 0;
    QSize panelClient;
    if (panel) {
        memoHeight = panel->MemoHeight();
        popup->setOnActivate(panel->OnActivate());
        popup->setOnDeactivate(panel->OnDeactivate());
        panelLeft = panel->x();
        panelTop = panel->y();
        panel->move(0, 0);
        panelClient = QSize(panel->width(), panel->height() + memoHeight + 51);
        popup->resize(panelClient);
        // Re-parenting hides a widget: show it once it is in the popup.
        panel->setParent(popup);
        panel->show();
        setAnchors(panel, panel->FinalAnchors());
        panel->InPopup = true;
        // Screen readers name the panel and its drop-down by the option.
        panel->setAccessibleName(FPlainTitle);
        for (QComboBox *box : panel->findChildren<QComboBox *>())
            box->setAccessibleName(FPlainTitle);
    }

    // 4-8. The size (without a panel an outer size), caption, the smallest
    // outer size and the first size as the minimum. Outer sizes depend on
    // the frame: when the frame turns out other than the one expected, the
    // sizing runs again.
    auto sizedFrame = std::make_shared<QMargins>();
    auto fitSize = [popup, panelClient, sizedFrame, sized = false]() mutable {
        const QMargins frame = frameMargins(popup);
        if (sized && frame == *sizedFrame)
            return;
        sized = true;
        *sizedFrame = frame;
        popup->setMinimumSize(0, 0);
        if (panelClient.isValid())
            popup->resize(panelClient);
        else
            setOuterSize(popup, PopupMinWidth, PlainPopupHeight);
        const QSize outer = outerSize(popup);
        if (outer.width() < PopupMinWidth || outer.height() < PopupMinHeight)
            setOuterSize(popup, qMax(outer.width(), PopupMinWidth),
                         qMax(outer.height(), PopupMinHeight));
        popup->setMinimumSize(popup->size());
    };
    setLiteralWindowTitle(popup, FPlainTitle);
    fitSize();
    popup->setTag(tag);

    // 9. Where the panel stood on the main window, moved as far as the
    // picture panel moved when it centred itself; without a panel, below
    // the picture panel. The place is taken through the window that holds
    // the picture panel, so that the popup opens beside its circle wherever
    // that window stands.
    QWidget *parent = parentWidget();
    int dx = 0;
    int dy = 0;
    const auto *board = ParentIsBoardImage() ? qobject_cast<const TBoardImage *>(parent)
                                             : nullptr;
    if (board) {
        dx = board->FHomeLeft - panelLeft;
        dy = board->FHomeTop - panelTop;
    }
    if (!panel) {
        dx = 0;
        dy = -((parent ? parent->height() : 0) + 38);
    }
    QPointer<QWidget> container = parent && !parent->isWindow() ? parent->parentWidget()
                                                                : nullptr;
    const QPoint designed = parent ? QPoint(parent->x() - dx, parent->y() - dy)
                                   : QPoint(-dx, -dy);

    // 10-12. Closing runs PopupClose; then the controls and the description.
    QPointer<TBoardHighlight> self(this);
    popup->setOnClose([self](QObject *Sender, TCloseAction &Action) {
        if (self)
            self->PopupClose(Sender, Action);
    });
    popup->CreateControls(memoHeight);
    if (panel)
        popup->StatusMemo->setPlainText(panel->Lines().join(QLatin1Char('\n')));

    // 13. Keep the window's frame on the screen that holds the main window;
    // its frame's top-left goes to the place. Shown again after the main
    // window moved, it is placed anew unless the user moved it.
    QPointer<QWidget> mainWindow = window();
    WindowKeeper::instance()->placeByFrame(popup, [popup, fitSize, container, designed,
                                                   mainWindow]() mutable {
        fitSize();
        QPoint place = container ? container->mapToGlobal(designed) : designed;
        if (const QScreen *screen = WindowKeeper::screenHolding(mainWindow)) {
            const QRect area = screen->geometry();
            const QSize size = outerSize(popup);
            if (place.x() < area.left())
                place.setX(area.left());
            else if (place.x() + size.width() > area.left() + area.width())
                place.setX(area.left() + area.width() - size.width());
            if (place.y() < area.top())
                place.setY(area.top());
            else if (place.y() + size.height() > area.top() + area.height())
                place.setY(area.top() + area.height() - size.height());
        }
        moveFrame(popup, place);
    }, true);

    // 14-15. Show it, the focus in the panel or on Done.
    WindowKeeper::bringToFront(popup);
    if (panel)
        panel->setFocus(Qt::OtherFocusReason);
    else
        popup->DoneButton->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------------------
// Menus

QString TBoardHighlight::TypeMenuCaption(THighlightType Type)
{
    switch (Type) {
    case htOptions:
        return QStringLiteral("&Options");
    case htCalibration:
        return QStringLiteral("&Calibration");
    case htSettings:
        break;
    }
    return QStringLiteral("&Settings");
}

TMenuItem *TBoardHighlight::FindMenuItem(TMenuItem **TypeMenu) const
{
    if (!FMenu)
        return nullptr;
    const QString caption = TypeMenuCaption(m_highlightType);
    for (TMenuItem *top : FMenu->items()) {
        if (top->caption() != caption)
            continue;
        for (TMenuItem *entry : top->items()) {
            if (entry->caption() == m_title) {
                if (TypeMenu)
                    *TypeMenu = top;
                return entry;
            }
        }
    }
    return nullptr;
}

void TBoardHighlight::RegisterMenuItem()
{
    if (!FMenu)
        return;
    // Menu items belong to the main window, the menu's owner.
    QObject *owner = FMenu->parent() ? FMenu->parent() : FMenu.data();
    auto createEntry = [&] {
        auto *entry = new TMenuItem(owner);
        entry->setCaption(m_title);
        entry->setObjectName(firstFreeComponentName(owner, FIdentTitle));
        QPointer<TBoardHighlight> self(this);
        entry->setOnClick([self](QObject *Sender) {
            if (self)
                self->MenuItemClick(Sender);
        });
        return entry;
    };

    const QString caption = TypeMenuCaption(m_highlightType);
    const QList<TMenuItem *> tops = FMenu->items();
    const int n = tops.size();
    for (TMenuItem *top : tops) {
        if (top->caption() != caption)
            continue;
        for (const TMenuItem *entry : top->items())
            if (entry->caption() == m_title)
                return;
        if (!m_title.isEmpty())
            top->add(createEntry());
        return;
    }

    auto *typeMenu = new TMenuItem(owner);
    typeMenu->setCaption(caption);
    typeMenu->setObjectName(firstFreeComponentName(owner, menuStem(m_highlightType)));
    const QStringList before = menusAfter(m_highlightType);
    int index = n;
    for (int i = 0; i < n; ++i) {
        if (before.contains(tops.at(i)->caption())) {
            index = i;
            break;
        }
    }
    FMenu->insert(index, typeMenu);
    if (!m_title.isEmpty())
        typeMenu->add(createEntry());
}

void TBoardHighlight::CheckMenuItem(bool Checked)
{
    if (TMenuItem *entry = FindMenuItem())
        entry->setChecked(Checked);
}

void TBoardHighlight::MenuItemClick(QObject *Sender)
{
    auto *item = hasClassName(Sender, "TMenuItem") ? static_cast<TMenuItem *>(Sender) : nullptr;
    if (item && item->isChecked()) {
        // The option's popup is pinned: the entry closes it.
        if (FPopup) {
            FPopup->close();
            return;
        }
        for (const QPointer<TBoardHighlight> &circle : guardedList(LinkedCircles()))
            if (circle && circle->FPopup)
                circle->MenuItemClick(Sender);
        return;
    }
    TMessage enter{CM_MOUSEENTER, 0, 0, 0};
    CMMouseEnter(enter);
    Pin();
    TMessage leave{CM_MOUSELEAVE, 0, 0, 0};
    CMMouseLeave(leave);
}

void TBoardHighlight::StepToEntry(int Direction)
{
    TMenuItem *typeMenu = nullptr;
    TMenuItem *entry = FindMenuItem(&typeMenu);
    if (!entry)
        return;
    const QList<TMenuItem *> entries = typeMenu->items();
    const int count = entries.size();
    const int j = entries.indexOf(entry);
    const int k = (j + Direction + count) % count;
    if (FPopup)
        FPopup->close();
    // The entry's own click event: the circle that registered it opens its
    // option's popup pinned, whatever the entry's check mark says.
    const TNotifyEvent handler = entries.at(k)->onClick();
    if (handler)
        handler(this);
}

void TBoardHighlight::PreviousClick(QObject *Sender)
{
    Q_UNUSED(Sender);
    StepToEntry(-1);
}

void TBoardHighlight::NextClick(QObject *Sender)
{
    Q_UNUSED(Sender);
    StepToEntry(+1);
}
