#pragma once

#include <QAccessible>
#include <QAccessibleWidget>

class QLabel;
class TJumperBase;

// What a screen reader learns of a jumper drawing: its name is the label
// printed next to the block on the option panel ("RS422", "LDO"; the pin
// labels of a three-pin block joined, "X1/X4"), its description and value
// the state in words ("fitted" or "open"; for three pins the label of the
// pin pair the cap is on, or "open"). Read live from the control, so it is
// never stale; the jumpers announce changes through NotifyAccessibleState.
// Its action is the click.
class TJumperAccessible : public QAccessibleWidget
{
public:
    explicit TJumperAccessible(TJumperBase *jumper);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

    // Installed once by the first jumper made.
    static QAccessibleInterface *Factory(const QString &className, QObject *object);

    // The label next to the jumper, or "" when its parent has none near it.
    static QString Label(const TJumperBase *jumper);
    // Every label printed around the jumper on its panel: those within reach
    // that lie nearer to it than to any other jumper, in child order.
    static QList<const QLabel *> Labels(const TJumperBase *jumper);
    // The state in words.
    static QString StateText(const TJumperBase *jumper);

private:
    TJumperBase *jumper() const;
};
