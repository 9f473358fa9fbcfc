/*
 * Reports the size of the primary screen's full geometry, not of its available area.
 */
#include "PrimaryScreen.h"

#include <QGuiApplication>
#include <QScreen>

QSize PrimaryScreenSize()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        return screen->geometry().size();
    return {};
}
