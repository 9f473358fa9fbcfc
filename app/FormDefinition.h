#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QVariant>

// A stored window definition: the components of a window in creation order,
// each with its class, its parent, its bounds and the settings that differ
// from the class's defaults. A loader turns it into live components.

// A setting whose value names another component of the same window; it is
// resolved once every component exists.
struct ComponentReference
{
    QString name;
};
Q_DECLARE_METATYPE(ComponentReference)

struct PropertyValue
{
    QString name;
    QVariant value;
};

struct EventBinding
{
    QString event;   // OnClick, OnChange, OnEnter
    QString handler; // a published handler of the window
};

struct ComponentDefinition
{
    QString name;
    QString className;
    QString parent; // empty: the window itself (its client area, for controls)
    QRect bounds;   // null: the class's own default bounds
    QList<PropertyValue> properties;
    QList<EventBinding> events;
};

using FormDefinition = QList<ComponentDefinition>;
