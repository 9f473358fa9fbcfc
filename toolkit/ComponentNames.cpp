/*
 * Tells whether a name is taken anywhere in an owner's object tree, and finds the first free name
 * of the form stem plus number.
 */
#include "ComponentNames.h"

#include <QObject>

bool hasComponentNamed(const QObject *owner, const QString &name)
{
    if (!owner)
        return false;
    // Component names are identifiers and compare without regard to case.
    if (owner->objectName().compare(name, Qt::CaseInsensitive) == 0)
        return true;
    const QList<QObject *> all = owner->findChildren<QObject *>();
    for (const QObject *o : all)
        if (o->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString firstFreeComponentName(const QObject *owner, const QString &stem)
{
    // For example, with Button1 and button2 taken, stem "Button" gives Button3.
    for (int number = 1;; ++number) {
        const QString name = stem + QString::number(number);
        if (!hasComponentNamed(owner, name))
            return name;
    }
}
