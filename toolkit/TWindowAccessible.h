#pragma once

#include <QAccessibleWidget>

// Qt tells screen readers that a top-level window made from a plain widget
// is a client area ("filler" over AT-SPI), so the option, instructions and
// support windows were announced as fillers. This interface makes such a
// window a window, named by its caption. Main windows, dialogs, menus and
// drop-down lists keep Qt's own interfaces.
class TWindowAccessible : public QAccessibleWidget
{
public:
    explicit TWindowAccessible(QWidget *window);

    // A widget may be asked for while it is still a window of its own, just
    // made and not yet given its parent; once inside another it is the
    // client area Qt would have said.
    QAccessible::Role role() const override;

    // Installed once by the application object.
    static QAccessibleInterface *Factory(const QString &className, QObject *object);
};
