/*
 * Docks child widgets against the edges of their parent, in the manner of TAlign. setAlign hangs a
 * hidden Aligner object, found again by its object name, on each aligned control. The Aligner
 * watches both the control and its parent widget. Whenever either is resized, or the control is
 * shown, hidden or moved to a new parent, it runs realign on the parent, which recomputes every
 * aligned sibling at once.
 */
#include "Align.h"

#include <QEvent>
#include <QMainWindow>
#include <QPointer>
#include <QSize>
#include <QWidget>

namespace {

const char *const alignerName = "_aligner";

class Aligner;

Aligner *alignerOf(const QWidget *control);

TAlign alignOf(const QWidget *w);

// Lays out the aligned children of a parent: each kind in turn takes its
// strip from the area the kinds before it left (see TAlign).
void realign(QWidget *parent)
{
    if (!parent)
        return;
    int left = 0;
    int top = 0;
    int right = parent->width();
    int bottom = parent->height();
    // Kind order decides who yields. For a 200x100 parent with a top child of height 20 and a left
    // child of width 50, the top child gets 0,0 200x20, the left child gets 0,20 50x80, and a
    // client child gets 50,20 150x80.
    for (TAlign kind : {alTop, alBottom, alLeft, alRight, alClient}) {
        for (QObject *o : parent->children()) {
            auto *w = qobject_cast<QWidget *>(o);
            // Top-level windows, hidden widgets and unaligned children take no strip, so hiding a
            // bar gives its space back to the rest.
            if (!w || w->isWindow() || w->isHidden() || alignOf(w) != kind)
                continue;
            QRect wanted;
            switch (kind) {
            case alTop:
                wanted = QRect(left, top, right - left, w->height());
                top += w->height();
                break;
            case alBottom:
                wanted = QRect(left, bottom - w->height(), right - left, w->height());
                bottom -= w->height();
                break;
            case alLeft:
                wanted = QRect(left, top, w->width(), bottom - top);
                left += w->width();
                break;
            case alRight:
                wanted = QRect(right - w->width(), top, w->width(), bottom - top);
                right -= w->width();
                break;
            default:
                wanted = QRect(left, top, right - left, bottom - top);
                break;
            }
            // Sizes never go negative when the parent is too small.
            wanted.setSize(wanted.size().expandedTo(QSize(0, 0)));
            // A changed geometry sends the child a Resize, which its Aligner answers with another
            // realign; this check lets that nested pass finish without setting anything.
            if (w->geometry() != wanted)
                w->setGeometry(wanted);
        }
    }
}

// Owned by the control as a QObject child, so it dies with the control. Its name lets alignerOf
// find it without a side table.
class Aligner : public QObject
{
public:
    Aligner(QWidget *control, TAlign align)
        : QObject(control), m_control(control), m_align(align)
    {
        setObjectName(QLatin1String(alignerName));
        control->installEventFilter(this);
        attach();
    }

    TAlign alignment() const { return m_align; }
    void setAlignment(TAlign align)
    {
        m_align = align;
        realign(m_parent);
    }

    void detach()
    {
        if (m_parent)
            m_parent->removeEventFilter(this);
        m_parent = nullptr;
    }

protected:
    // Returns false so that every event still reaches the control and the parent.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_control) {
            switch (event->type()) {
            case QEvent::ParentChange:
                attach();
                break;
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::Hide:
                realign(m_parent);
                break;
            default:
                break;
            }
        } else if (watched == m_parent && event->type() == QEvent::Resize) {
            realign(m_parent);
        }
        return false;
    }

private:
    void attach()
    {
        // Drops the filter on any earlier parent before watching the new one.
        detach();
        m_parent = m_control->parentWidget();
        if (m_parent)
            m_parent->installEventFilter(this);
        realign(m_parent);
    }

    QWidget *m_control;
    TAlign m_align;
    // Guarded, so a destroyed parent reads as null and realign then does nothing.
    QPointer<QWidget> m_parent;
};

Aligner *alignerOf(const QWidget *control)
{
    return control->findChild<Aligner *>(QLatin1String(alignerName),
                                         Qt::FindDirectChildrenOnly);
}

TAlign alignOf(const QWidget *w)
{
    const Aligner *aligner = alignerOf(w);
    return aligner ? aligner->alignment() : alNone;
}

} // namespace

void setAlign(QWidget *control, TAlign align)
{
    if (!control)
        return;
    Aligner *aligner = alignerOf(control);
    // The Aligner is deleted before realign, so the control no longer counts and its siblings take
    // back its strip.
    if (align == alNone) {
        if (aligner) {
            aligner->detach();
            delete aligner;
            realign(control->parentWidget());
        }
    } else if (!aligner) {
        new Aligner(control, align);
    } else if (aligner->alignment() != align) {
        aligner->setAlignment(align);
    }
}

TAlign align(const QWidget *control)
{
    return control ? alignOf(control) : alNone;
}

void setBounds(QWidget *control, const QRect &bounds)
{
    // realign then overrides the docked sides. A top-aligned control keeps only the height from
    // bounds; its position and width come from the parent.
    control->setGeometry(bounds);
    if (alignOf(control) != alNone)
        realign(control->parentWidget());
}

void setClientSize(QWidget *window, const QSize &size)
{
    if (!window)
        return;
    window->resize(size);
    // Lays out the children at once, even while the window is hidden and its Resize event waits
    // for show.
    realign(window);
}

QWidget *clientArea(QWidget *form)
{
    if (auto *main = qobject_cast<QMainWindow *>(form)) {
        if (QWidget *central = main->centralWidget())
            return central;
    }
    return form;
}
