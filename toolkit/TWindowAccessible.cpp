#include "TWindowAccessible.h"

#include <QWidget>

TWindowAccessible::TWindowAccessible(QWidget *window)
    : QAccessibleWidget(window, QAccessible::Window)
{
}

QAccessible::Role TWindowAccessible::role() const
{
    return widget()->isWindow() ? QAccessible::Window : QAccessible::Client;
}

QAccessibleInterface *TWindowAccessible::Factory(const QString &className, QObject *object)
{
    // Qt asks for each class from the most derived one up; a widget class
    // with an interface of its own (a button, a main window, a dialog, a
    // menu) has been answered before the plain widget is reached.
    if (className != QLatin1String("QWidget"))
        return nullptr;
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget || !widget->isWindow())
        return nullptr;
    const Qt::WindowType type = widget->windowType();
    if (type != Qt::Window && type != Qt::Tool && type != Qt::Dialog)
        return nullptr;
    return new TWindowAccessible(widget);
}
