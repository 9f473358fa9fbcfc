/*
 * Builds a jumper's screen-reader view from the labels beside it on its parent, measured by
 * geometry. Pin labels just above an upright block give a three-pin name and cap position;
 * otherwise the nearest label within reach names it. Every query reads the control afresh. A
 * two-pin jumper is a checkable check box with a toggle action, any other jumper a button with a
 * press action, and either action runs Click.
 */
#include "TJumperAccessible.h"

#include <algorithm>

#include <QLabel>

#include "TApplication.h"
#include "TJumperBase.h"
#include "TThreeJumper.h"
#include "TTwoJumper.h"

namespace {

// How far above the block a pin label may sit, and how far from it any
// other label may be to count as its name.
constexpr int PinLabelReach = 12;
constexpr int LabelReach = 24;

QString plainText(const QLabel *label)
{
    QString text = label->text();
    // Removes every ampersand, the shortcut marker a label may carry, so "&Port" reads "Port"; a
    // doubled "&&" loses both.
    return text.remove(QLatin1Char('&'));
}

QList<const QLabel *> siblingLabels(const QWidget *widget)
{
    QList<const QLabel *> labels;
    if (const QWidget *parent = widget->parentWidget()) {
        for (const QLabel *label : parent->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
            // Only labels not explicitly hidden and with text count, in the parent's child order.
            if (!label->isHidden() && !label->text().isEmpty())
                labels << label;
        }
    }
    return labels;
}

// Labels printed over the pins of an upright or upside-down block, left to
// right: they name the pins, and a three-pin block's cap positions by them.
QList<const QLabel *> pinLabels(const TJumperBase *jumper)
{
    QList<const QLabel *> pins;
    if (jumper->Orientation() != JumperTypes::otUp && jumper->Orientation() != JumperTypes::otDown)
        return pins;
    const QRect box = jumper->geometry();
    for (const QLabel *label : siblingLabels(jumper)) {
        const QRect r = label->geometry();
        // For a block whose top is at y 100, a label's bottom edge must lie from 88 to 101, so a
        // label overlapping the block's first pixel row still counts.
        const bool above = r.bottom() < box.top() + 2 && r.bottom() >= box.top() - PinLabelReach;
        const bool overPins = r.center().x() >= box.left() && r.center().x() <= box.right();
        if (above && overPins)
            pins << label;
    }
    std::sort(pins.begin(), pins.end(), [](const QLabel *a, const QLabel *b) {
        return a->x() < b->x();
    });
    // Turned upside down, the first pin is drawn on the right.
    if (jumper->Orientation() == JumperTypes::otDown)
        std::reverse(pins.begin(), pins.end());
    return pins;
}

// Empty space between two rectangles, across plus down.
int gap(const QRect &a, const QRect &b)
{
    // For a ending at x 9 and b starting at x 15, dx is 5; touching or overlapping rectangles give
    // 0, and a diagonal neighbour adds both gaps.
    const int dx = std::max({0, a.left() - b.right() - 1, b.left() - a.right() - 1});
    const int dy = std::max({0, a.top() - b.bottom() - 1, b.top() - a.bottom() - 1});
    return dx + dy;
}

} // namespace

TJumperAccessible::TJumperAccessible(TJumperBase *jumper)
    : QAccessibleWidget(jumper, qobject_cast<TTwoJumper *>(jumper) ? QAccessible::CheckBox
                                                                 : QAccessible::Button)
{
}

TJumperBase *TJumperAccessible::jumper() const
{
    return static_cast<TJumperBase *>(widget());
}

QAccessibleInterface *TJumperAccessible::Factory(const QString &, QObject *object)
{
    if (auto *jumper = qobject_cast<TJumperBase *>(object))
        return new TJumperAccessible(jumper);
    return nullptr;
}

QString TJumperAccessible::Label(const TJumperBase *jumper)
{
    const QList<const QLabel *> pins = pinLabels(jumper);
    // The first and last pin labels are joined, so pins "X1", "X2", "X4" give "X1/X4"; on an
    // upside-down block the order is already reversed.
    if (qobject_cast<const TThreeJumper *>(jumper) && pins.size() >= 2)
        return plainText(pins.first()) + QLatin1Char('/') + plainText(pins.last());
    // With no pin labels, or with two or more on a jumper that is not three-pin, the nearest label
    // is used instead.
    if (pins.size() == 1)
        return plainText(pins.first());

    const QLabel *nearest = nullptr;
    // Starting one past the reach admits only gaps up to 24; the strict comparison keeps the
    // earlier label on a tie.
    int best = LabelReach + 1;
    for (const QLabel *label : siblingLabels(jumper)) {
        const int d = gap(label->geometry(), jumper->geometry());
        if (d < best) {
            best = d;
            nearest = label;
        }
    }
    return nearest ? plainText(nearest) : QString();
}

QList<const QLabel *> TJumperAccessible::Labels(const TJumperBase *jumper)
{
    QList<const TJumperBase *> others;
    if (const QWidget *parent = jumper->parentWidget()) {
        for (const TJumperBase *other :
             parent->findChildren<TJumperBase *>(Qt::FindDirectChildrenOnly)) {
            if (other != jumper)
                others << other;
        }
    }
    QList<const QLabel *> labels;
    for (const QLabel *label : siblingLabels(jumper)) {
        const int d = gap(label->geometry(), jumper->geometry());
        if (d > LabelReach)
            continue;
        // A label is dropped only when another jumper lies strictly nearer to it, so a label
        // equally near two jumpers belongs to both.
        if (std::none_of(others.begin(), others.end(), [&](const TJumperBase *other) {
                return gap(label->geometry(), other->geometry()) < d;
            }))
            labels << label;
    }
    return labels;
}

QString TJumperAccessible::StateText(const TJumperBase *jumper)
{
    if (const auto *two = qobject_cast<const TTwoJumper *>(jumper))
        return two->Closed() ? QStringLiteral("fitted") : QStringLiteral("open");
    const auto *three = qobject_cast<const TThreeJumper *>(jumper);
    if (!three)
        return QString();
    const QList<const QLabel *> pins = pinLabels(jumper);
    switch (three->JumperState()) {
    case JumperTypes::jsOpen:
        return QStringLiteral("open");
    case JumperTypes::jsLeft:
        // With fewer than two pin labels the side is given as "left" or "right".
        return pins.size() >= 2 ? plainText(pins.first()) : QStringLiteral("left");
    case JumperTypes::jsRight:
        return pins.size() >= 2 ? plainText(pins.last()) : QStringLiteral("right");
    }
    return QString();
}

QString TJumperAccessible::text(QAccessible::Text t) const
{
    switch (t) {
    case QAccessible::Name:
        // An explicit accessible name wins over any label, and "jumper" is the last resort.
        if (!jumper()->accessibleName().isEmpty())
            return jumper()->accessibleName();
        if (const QString label = Label(jumper()); !label.isEmpty())
            return label;
        return QStringLiteral("jumper");
    case QAccessible::Description:
    // Description and value carry the same state text.
    case QAccessible::Value:
        return StateText(jumper());
    default:
        return QAccessibleWidget::text(t);
    }
}

QAccessible::State TJumperAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    // Only a two-pin jumper is checkable, checked while its cap is fitted.
    if (const auto *two = qobject_cast<const TTwoJumper *>(jumper())) {
        s.checkable = true;
        s.checked = two->Closed();
    }
    return s;
}

QStringList TJumperAccessible::actionNames() const
{
    // The jumper's own action comes first, ahead of the widget's standard actions.
    return QStringList{qobject_cast<TTwoJumper *>(jumper()) ? toggleAction() : pressAction()}
           + QAccessibleWidget::actionNames();
}

void TJumperAccessible::doAction(const QString &actionName)
{
    if (actionName == (qobject_cast<TTwoJumper *>(jumper()) ? toggleAction() : pressAction())) {
        // Like a mouse click: never on a disabled jumper, and a failing
        // OnClick goes to the error report instead of into the event loop.
        TJumperBase *target = jumper();
        if (target->isEnabled())
            guarded(target, [target] { target->Click(); });
    } else
        QAccessibleWidget::doAction(actionName);
}
