/*
 * Reports the size of the screen that the window keeper names as the program's.
 */
#include "ProgramScreen.h"

#include <QScreen>

#include "WindowKeeper.h"

QSize ProgramScreenSize()
{
    if (const QScreen *screen = WindowKeeper::instance()->programScreen())
        return screen->geometry().size();
    return {};
}
