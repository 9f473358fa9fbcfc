#pragma once

#include <QString>

class QObject;

// Components created at run time are named with a stem and the smallest
// number from 1 upwards that no component of the owner is called yet. The
// owner's components are all objects in its QObject tree (any depth), so a
// name given in a window's definition is never reused.
QString firstFreeComponentName(const QObject *owner, const QString &stem);

// Whether owner itself or any object below it carries the name (compared
// without regard to case, as component names are).
bool hasComponentNamed(const QObject *owner, const QString &name);
