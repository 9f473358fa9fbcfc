/*
 * Each anchored control gets an AnchorKeeper child object, found again by its object name, that
 * watches events of the control and of its parent. A move or resize of the control records its
 * geometry and the parent's size as the base. A resize of the parent recomputes the control's
 * geometry from that base, one axis at a time. A change of parent moves the watch to the new
 * parent.
 */
#include "Anchors.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace {

// The name by which keeperOf finds the keeper among the control's direct children, so setAnchors
// reuses it instead of adding a second one.
const char *const keeperName = "_anchorKeeper";

class AnchorKeeper : public QObject
{
public:
    AnchorKeeper(QWidget *control, TAnchors anchors)
        : QObject(control), m_control(control), m_anchors(anchors)
    {
        setObjectName(QLatin1String(keeperName));
        control->installEventFilter(this);
        // Takes the first base, so the distances kept are those of the moment the anchors are set.
        attach();
    }

    TAnchors anchors() const { return m_anchors; }
    void setAnchors(TAnchors anchors)
    {
        m_anchors = anchors;
        // The current geometry becomes the base for the new anchors.
        rebase();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_control) {
            switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
                // Skips the geometry changes made by apply itself, so that only other moves and
                // resizes set a new base.
                if (!m_applying)
                    rebase();
                break;
            case QEvent::ParentChange:
                attach();
                break;
            default:
                break;
            }
        } else if (watched == m_parent && event->type() == QEvent::Resize) {
            apply();
        }
        // Events always go on to the watched objects.
        return false;
    }

private:
    void attach()
    {
        // m_parent is a QPointer, so a destroyed former parent is skipped here.
        if (m_parent)
            m_parent->removeEventFilter(this);
        m_parent = m_control->parentWidget();
        if (m_parent)
            m_parent->installEventFilter(this);
        rebase();
    }

    void rebase()
    {
        if (!m_parent)
            return;
        m_base = m_control->geometry();
        m_parentBase = m_parent->size();
    }

    // For each axis: with both anchors the size follows the parent's change, clamped at 0; with
    // only the far one the position does. Otherwise the centre keeps its proportion. For example,
    // base 10, length 100 and a parent going from 200 to 260: stretch gives size 160, far gives
    // pos 70, neither gives (120 * 260 / 200 - 100) / 2 = 28, centre 78 = 0.3 * 260.
    static void fit(bool near, bool far, int base, int length, int parentBase, int parentNow,
                    int &pos, int &size)
    {
        const int delta = parentNow - parentBase;
        pos = base;
        size = length;
        if (near && far) {
            size = qMax(0, length + delta);
        } else if (far) {
            pos = base + delta;
        } else if (!near) {
            // Keep the centre in proportion to the parent's size.
            if (parentBase > 0)
                pos = int((qint64(2 * base + length) * parentNow / parentBase - length) / 2);
        }
    }

    void apply()
    {
        // Left and top alone keep the geometry as it is, so nothing needs setting.
        if (!m_parent || m_anchors == (akLeft | akTop))
            return;
        const QSize now = m_parent->size();
        int x, w, y, h;
        fit(m_anchors & akLeft, m_anchors & akRight, m_base.x(), m_base.width(),
            m_parentBase.width(), now.width(), x, w);
        fit(m_anchors & akTop, m_anchors & akBottom, m_base.y(), m_base.height(),
            m_parentBase.height(), now.height(), y, h);
        m_applying = true;
        m_control->setGeometry(x, y, w, h);
        m_applying = false;
    }

    QWidget *m_control;
    QPointer<QWidget> m_parent;
    TAnchors m_anchors;
    QRect m_base;
    QSize m_parentBase;
    bool m_applying = false;
};

AnchorKeeper *keeperOf(const QWidget *control)
{
    return control->findChild<AnchorKeeper *>(QLatin1String(keeperName),
                                              Qt::FindDirectChildrenOnly);
}

} // namespace

void setAnchors(QWidget *control, TAnchors anchors)
{
    if (AnchorKeeper *keeper = keeperOf(control))
        keeper->setAnchors(anchors);
    else
        new AnchorKeeper(control, anchors);
}

TAnchors anchors(const QWidget *control)
{
    if (const AnchorKeeper *keeper = keeperOf(control))
        return keeper->anchors();
    return akLeft | akTop;
}

// For example, visible children spanning x 8 to 207 give width 207 + 1 + 8 = 216. A box reaching
// left of 0 adds no margin.
void autoSizeOnce(QWidget *client)
{
    QRect box;
    for (QObject *o : client->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        // Windows and hidden children do not count.
        if (w && !w->isWindow() && !w->isHidden())
            box = box.united(w->geometry());
    }
    // With no visible child the size stays unchanged.
    if (box.isNull())
        return;
    const int width = box.right() + 1 + qMax(0, box.left());
    const int height = box.bottom() + 1 + qMax(0, box.top());
    client->resize(width, height);
}
