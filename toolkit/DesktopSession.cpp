/*
 * Sets QT_QPA_PLATFORM to xcb only when it is unset and both WAYLAND_DISPLAY and DISPLAY are
 * non-empty.
 */
#include "DesktopSession.h"

#include <QByteArray>
#include <QtGlobal>

void preferXWaylandInWaylandSession()
{
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        return;
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qEnvironmentVariableIsEmpty("DISPLAY"))
        return;
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("xcb"));
}
