#include "TBoardHighlight.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

#include "ComponentNames.h"
#include "TApplication.h"
#include "TBoardImage.h"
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

// Captions of the top-level menus a type's menu goes in front of: the
// menus of the types further right, and "&Help".
QStringList menusAfter(THighlightType type)
{
    const int rank = highlightTypeInfo(type).MenuRank;
    QStringList captions;
    for (const THighlightTypeInfo &row : HighlightTypeTable)
        if (row.MenuRank > rank)
            captions << QLatin1String(row.MenuCaption);
    captions << QStringLiteral("&Help");
    return captions;
}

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
    const THighlightTypeInfo &info = highlightTypeInfo(Value);
    FTintColor = info.TintColor;
    FRestStrength = info.RestStrength;
    FHotStrength = info.HotStrength;
    FGlowStrength = info.GlowStrength;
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
        tintEllipse(*v.image, w1, h1, v.strength, FTintColor, v.glowing);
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
        // An unpinned popup closes when the pointer leaves its circle,
        // unless the pointer went into the popup: it is held open until the
        // pointer leaves the popup. Straight onto its frame, the popup sees
        // no leave of its own: the keeper watches the frame for it.
        const auto action =
            WindowKeeper::instance()->pointerLeaving(FPopup, PointerOnLinkedCircle(), true);
        if (action == PointerWatch::LeaveAction::Close) {
            FPopup->close();
        } else {
            FPopup->FCloseOnLeave = true;
            Pin();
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

bool TBoardHighlight::PointerOnLinkedCircle() const
{
    const QWidget *under = QApplication::widgetAt(QCursor::pos());
    if (under == this)
        return true;
    const QList<TBoardHighlight *> linked = LinkedCircles();
    return std::any_of(linked.cbegin(), linked.cend(),
                       [under](const TBoardHighlight *circle) { return circle == under; });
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
    // Our own popup is only shown again; one that was closed comes back
    // unpinned.
    if (FPopup) {
        if (!FPopup->isVisible())
            FPinned = false;
        WindowKeeper::bringToFront(FPopup);
        return;
    }
    // A linked circle owns the popup and shows it when the forwarded
    // mouse-enter reaches it.
    if (TPopupForm::Find(FPlainTitle, int(m_highlightType)))
        return;
    // The place is asked for each time the popup is placed: a main window
    // that changed size has centred its picture panel somewhere else.
    QPointer<TBoardHighlight> self(this);
    TPopupForm::Open(this, [self, offset = PopupOffset()] {
        return self ? self->PopupPlace(offset) : offset;
    });
}

QPoint TBoardHighlight::PopupOffset() const
{
    // Where the option panel stood on the main window, moved as far as the
    // picture panel moved when it centred itself; without a panel, below
    // the picture panel.
    const QWidget *parent = parentWidget();
    const auto *board = ParentIsBoardImage() ? qobject_cast<const TBoardImage *>(parent)
                                             : nullptr;
    if (!m_radioPanel)
        return QPoint(0, (parent ? parent->height() : 0) + 38);
    if (board)
        return QPoint(m_radioPanel->x() - board->FHomeLeft, m_radioPanel->y() - board->FHomeTop);
    return QPoint();
}

QPoint TBoardHighlight::PopupPlace(QPoint Offset) const
{
    // Taken in the window that holds the picture panel, so that the popup
    // opens beside its circle wherever that window stands; from where the
    // picture panel centres itself, which it may not have done yet.
    const QWidget *parent = parentWidget();
    if (!parent)
        return Offset;
    const auto *board = ParentIsBoardImage() ? qobject_cast<const TBoardImage *>(parent)
                                             : nullptr;
    const QPoint place = (board ? board->Place() : parent->pos()) + Offset;
    const QWidget *container = !parent->isWindow() ? parent->parentWidget() : nullptr;
    return container ? container->mapToGlobal(place) : place;
}

// ---------------------------------------------------------------------------
// Menus

QString TBoardHighlight::TypeMenuCaption(THighlightType Type)
{
    return QLatin1String(highlightTypeInfo(Type).MenuCaption);
}

TMenuItem *TBoardHighlight::FindMenuItem(TMenuItem **TypeMenu) const
{
    if (!FMenu)
        return nullptr;
    for (TMenuItem *top : FMenu->itemsCaptioned(TypeMenuCaption(m_highlightType))) {
        if (TMenuItem *entry = top->findItem(m_title)) {
            if (TypeMenu)
                *TypeMenu = top;
            return entry;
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
    if (TMenuItem *top = FMenu->findItem(caption)) {
        if (top->findItem(m_title))
            return;
        if (!m_title.isEmpty())
            top->add(createEntry());
        return;
    }

    const QList<TMenuItem *> tops = FMenu->items();
    const int n = tops.size();

    auto *typeMenu = new TMenuItem(owner);
    typeMenu->setCaption(caption);
    typeMenu->setObjectName(firstFreeComponentName(owner, QLatin1String(highlightTypeInfo(m_highlightType).MenuStem)));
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
