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

// Lays out the top-aligned children of a parent, top to bottom in child
// order, each across the parent's full width.
void realign(QWidget *parent)
{
    if (!parent)
        return;
    int top = 0;
    for (QObject *o : parent->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (!w || w->isWindow() || w->isHidden() || !alignerOf(w))
            continue;
        const QRect wanted(0, top, parent->width(), w->height());
        if (w->geometry() != wanted)
            w->setGeometry(wanted);
        top += w->height();
    }
}

class Aligner : public QObject
{
public:
    explicit Aligner(QWidget *control)
        : QObject(control), m_control(control)
    {
        setObjectName(QLatin1String(alignerName));
        control->installEventFilter(this);
        attach();
    }

    void detach()
    {
        if (m_parent)
            m_parent->removeEventFilter(this);
        m_parent = nullptr;
    }

protected:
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
        detach();
        m_parent = m_control->parentWidget();
        if (m_parent)
            m_parent->installEventFilter(this);
        realign(m_parent);
    }

    QWidget *m_control;
    QPointer<QWidget> m_parent;
};

Aligner *alignerOf(const QWidget *control)
{
    return control->findChild<Aligner *>(QLatin1String(alignerName),
                                         Qt::FindDirectChildrenOnly);
}

} // namespace

void setAlign(QWidget *control, TAlign align)
{
    if (!control)
        return;
    Aligner *aligner = alignerOf(control);
    if (align == alTop && !aligner) {
        new Aligner(control);
    } else if (align == alNone && aligner) {
        aligner->detach();
        delete aligner;
        realign(control->parentWidget());
    }
}

TAlign align(const QWidget *control)
{
    return control && alignerOf(control) ? alTop : alNone;
}

void setClientSize(QWidget *window, const QSize &size)
{
    if (!window)
        return;
    window->resize(size);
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
