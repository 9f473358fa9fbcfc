#include "TBoardImage.h"

#include <QContextMenuEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScopeGuard>

#include "FormGeometry.h"
#include "TApplication.h"
#include "TBoardHighlight.h"
#include "TMainMenu.h"
#include "TPicture.h"
#include "TPopupMenu.h"
#include "WindowKeeper.h"

namespace {

// The size the panel centres itself in: the outer (frame) size of the
// window when the panel sits in a window's client area, else the parent's
// own size. In Qt the client area of a main window is its central widget.
// The window's frame as the window manager has it now: QWidget's own frame
// geometry is only brought up to date by the next move or resize, and a
// window manager changes the frame's borders after a maximise's resize.
QSize outerSizeOf(QWidget *parent)
{
    if (parent->isWindow())
        return outerSize(parent);
    auto *mainWindow = qobject_cast<QMainWindow *>(parent->parentWidget());
    if (mainWindow && mainWindow->centralWidget() == parent)
        return outerSize(mainWindow);
    return parent->size();
}

} // namespace

TBoardImage::TBoardImage(QWidget *parent)
    : QWidget(parent)
    , m_picture(new TPicture)
{
    m_picture->setOnChange([this](QObject *sender) { PictureChange(sender); });
    resize(105, 105);
    // The panel centres itself in its window's outer size when it paints,
    // and a window manager may change the frame after the resize that
    // called for it.
    connect(WindowKeeper::instance(), &WindowKeeper::frameChanged, this,
            [this](QWidget *changed) {
                if (changed == window())
                    update();
            });
}

TBoardImage::~TBoardImage()
{
    delete m_picture;
}

TBoardHighlight *TBoardImage::First() const
{
    return m_first;
}

void TBoardImage::setFirst(TBoardHighlight *circle)
{
    m_first = circle;
}

TMainMenu *TBoardImage::Menu() const
{
    return m_menu;
}

void TBoardImage::setMenu(TMainMenu *menu)
{
    m_menu = menu;
}

void TBoardImage::setScale(bool on)
{
    if (m_scale == on)
        return;
    m_scale = on;
    PictureChange(this);
}

void TBoardImage::setAutoSize(bool on)
{
    if (m_autoSize == on)
        return;
    m_autoSize = on;
    if (!on)
        return;
    int newWidth = width();
    int newHeight = height();
    if (CanAutoSize(newWidth, newHeight))
        setBounds(this, QRect(x(), y(), newWidth, newHeight));
}

void TBoardImage::setCenter(bool on)
{
    if (m_center == on)
        return;
    m_center = on;
    PictureChange(this);
}

void TBoardImage::setStretch(bool on)
{
    if (m_stretch == on)
        return;
    m_stretch = on;
    PictureChange(this);
}

void TBoardImage::setTransparent(bool on)
{
    if (m_transparent == on)
        return;
    m_transparent = on;
    PictureChange(this);
}

void TBoardImage::setPicture(const TPicture *picture)
{
    if (picture)
        m_picture->assign(*picture);
    else
        m_picture->clear();
}

QRect TBoardImage::TargetRect() const
{
    if (m_stretch)
        return rect();
    const int pw = m_picture->width();
    const int ph = m_picture->height();
    if (m_center)
        return QRect((width() - pw) / 2, (height() - ph) / 2, pw, ph);
    return QRect(0, 0, pw, ph);
}

TAlign TBoardImage::Align() const
{
    return align(this);
}

void TBoardImage::setAlign(TAlign value)
{
    if (value == Align())
        return;
    ::setAlign(this, value);
}

TAnchors TBoardImage::Anchors() const
{
    return anchors(this);
}

void TBoardImage::setAnchors(TAnchors value)
{
    ::setAnchors(this, value);
}

TSizeConstraints TBoardImage::Constraints() const
{
    return constraints(this);
}

void TBoardImage::setConstraints(const TSizeConstraints &value)
{
    ::setConstraints(this, value);
}

bool TBoardImage::Visible() const
{
    // A child not yet shown counts as visible unless it was hidden on
    // purpose: it shows with its parent.
    return !isHidden() || !testAttribute(Qt::WA_WState_ExplicitShowHide);
}

TPopupMenu *TBoardImage::PopupMenu() const
{
    return m_popupMenu;
}

void TBoardImage::setPopupMenu(TPopupMenu *menu)
{
    m_popupMenu = menu;
}

bool TBoardImage::ShowHint() const
{
    if (m_parentShowHint && parentWidget()) {
        const QVariant inherited = parentWidget()->property("ShowHint");
        return inherited.isValid() && inherited.toBool();
    }
    return m_showHint;
}

void TBoardImage::setShowHint(bool on)
{
    m_showHint = on;
    m_parentShowHint = false;
}

bool TBoardImage::CanAutoSize(int &newWidth, int &newHeight) const
{
    const TAlign a = Align();
    if (a == alNone || a == alLeft || a == alRight)
        newWidth = m_picture->width();
    if (a == alNone || a == alTop || a == alBottom)
        newHeight = m_picture->height();
    return true;
}

void TBoardImage::PictureChange(QObject *)
{
    const int pw = m_picture->width();
    const int ph = m_picture->height();
    // Floating-point division of two positive sizes cannot fail here.
    if (pw > 0 && ph > 0)
        FAspectRatio = double(ph) / double(pw);
    if (m_autoSize && pw > 0 && ph > 0)
        setBounds(this, QRect(x(), y(), pw, ph));

    if (m_picture->hasGraphic()) {
        // A JPEG graphic takes the flag; a bitmap of ours has no metafile or
        // icon kind to exclude.
        m_picture->setTransparent(m_transparent);
        const bool opaque = !m_picture->Transparent()
                            && (m_stretch || (pw >= width() && ph >= height()));
        setAttribute(Qt::WA_OpaquePaintEvent, opaque);
        if (UpdatePalette() && FDrawing)
            repaint();
    } else {
        setAttribute(Qt::WA_OpaquePaintEvent, false);
    }
    if (!FDrawing)
        update();
}

// On a display of 256 colours or fewer a picture whose palette changed needs
// its window's palette realised again before it shows right; this would do
// that and answer true. Our displays are true-colour and have no palettes,
// so there is never anything to realise: it answers false, and the repaint
// that PictureChange makes for a realised palette never happens.
bool TBoardImage::UpdatePalette()
{
    return false;
}

QPoint TBoardImage::Place() const
{
    // An aligned panel stands where its alignment puts it.
    if (!m_centerOnForm || Align() != alNone || !parentWidget())
        return pos();
    const QSize outer = outerSizeOf(parentWidget());
    return QPoint((outer.width() - width()) / 2, (outer.height() - height()) / 2);
}

void TBoardImage::paintEvent(QPaintEvent *)
{
    if (!FHomeTaken) {
        FHomeLeft = x();
        FHomeTop = y();
        FHomeTaken = true;
    }
    if (const QPoint centred = Place(); centred != pos()) {
        move(centred);
        // Qt has already set up this paint for the old position: drawing
        // now would land offset. Paint again where the panel now stands.
        update();
        return;
    }

    guarded(this, [this] {
        const auto restore = qScopeGuard([this, saved = FDrawing] { FDrawing = saved; });
        FDrawing = true;
        if (!m_picture->hasGraphic())
            return;
        QPainter painter(this);
        DrawPicture(painter, devicePixelRatioF());
    });
}

void TBoardImage::DrawPicture(QPainter &painter, qreal devicePixelRatio) const
{
    if (!m_picture->hasGraphic())
        return;
    const QRect target = TargetRect();
    const QImage &image = m_picture->graphicFor(devicePixelRatio);
    if (target.size() == image.size()) {
        painter.drawImage(target.topLeft(), image);
        return;
    }
    // The double image at ratio 2 maps one to one onto device pixels and
    // needs no filtering; at any other ratio it is resampled, and smoothly,
    // or its fine detail would break up into uneven pixels.
    const bool isDouble = &image != &m_picture->graphic();
    const bool smooth =
        isDouble && !(devicePixelRatio == 2 && target.size() * 2 == image.size());
    const bool wasSmooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    painter.drawImage(target, image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, wasSmooth);
}

bool TBoardImage::event(QEvent *event)
{
    if (event->type() == TMessageEvent::eventType()) {
        auto &message = static_cast<TMessageEvent *>(event)->message;
        if (message.Msg == WM_STARTTOUR) {
            WMStartTour(message);
            return true;
        }
    }
    return QWidget::event(event);
}

void TBoardImage::setOnMouseMove(TMouseMoveEvent handler)
{
    FOnMouseMove = std::move(handler);
    setMouseTracking(bool(FOnMouseMove));
}

void TBoardImage::Click()
{
    if (FOnClick)
        FOnClick(this);
}

void TBoardImage::DblClick()
{
    if (FOnDblClick)
        FOnDblClick(this);
}

bool TBoardImage::ownMouseEvent(QMouseEvent *event, TMouseButton &button) const
{
    // Qt passes on to the parent what a child left unhandled.
    return !childAt(event->position().toPoint()) && mouseButtonOf(event, button);
}

void TBoardImage::mouseDown(QMouseEvent *event, TMouseButton button, TShiftState extra)
{
    if (!FOnMouseDown)
        return;
    const QPoint p = event->position().toPoint();
    const TShiftState shift = shiftStateOf(event) | extra;
    guarded(this, [&] { FOnMouseDown(this, button, shift, p.x(), p.y()); });
}

void TBoardImage::mousePressEvent(QMouseEvent *event)
{
    TMouseButton button;
    if (!ownMouseEvent(event, button)) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    m_ownPresses |= event->button();
    if (button == mbLeft)
        m_clickPending = true;
    mouseDown(event, button, 0);
}

void TBoardImage::mouseDoubleClickEvent(QMouseEvent *event)
{
    TMouseButton button;
    if (!ownMouseEvent(event, button)) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    event->accept();
    m_ownPresses |= event->button();
    if (button == mbLeft) {
        // The first click has been raised; this release completes none.
        m_clickPending = false;
        guarded(this, [this] { DblClick(); });
    }
    mouseDown(event, button, ssDouble);
}

void TBoardImage::mouseReleaseEvent(QMouseEvent *event)
{
    // The release belongs to whoever took the press.
    TMouseButton button;
    if (!mouseButtonOf(event, button) || !(m_ownPresses & event->button())) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_ownPresses &= ~event->button();
    event->accept();
    const QPoint p = event->position().toPoint();
    if (button == mbLeft && m_clickPending) {
        m_clickPending = false;
        if (rect().contains(p))
            guarded(this, [this] { Click(); });
    }
    if (FOnMouseUp) {
        const TShiftState shift = shiftStateOf(event);
        guarded(this, [&] { FOnMouseUp(this, button, shift, p.x(), p.y()); });
    }
}

void TBoardImage::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    // A move with a button held belongs to whoever took the press; without
    // one, a move over a circle is the circle's.
    const bool own = event->buttons() != Qt::NoButton ? m_ownPresses != Qt::NoButton : !childAt(p);
    if (!FOnMouseMove || !own) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    event->accept();
    const TShiftState shift = shiftStateOf(event);
    guarded(this, [&] { FOnMouseMove(this, shift, p.x(), p.y()); });
}

void TBoardImage::contextMenuEvent(QContextMenuEvent *event)
{
    if (!m_popupMenu || childAt(event->pos())) {
        QWidget::contextMenuEvent(event);
        return;
    }
    event->accept();
    m_popupMenu->Popup(event->globalPos());
}

void TBoardImage::WMStartTour(TMessage &message)
{
    if (!m_first)
        return;
    // As if the user moved onto the circle, clicked it and moved off: the
    // click pins the popup, so the leave keeps it open.
    m_first->CMMouseEnter(message);
    m_first->Click();
    m_first->CMMouseLeave(message);
}
