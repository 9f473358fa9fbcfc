/*
 * Supplies ProgramScreenSize to the test programs: a size set through ScreenSizeSeam::setSize wins
 * while non-empty, otherwise the window keeper's program screen, else an empty size.
 */
#include "ScreenSizeSeam.h"

#include <QScreen>

#include "ProgramScreen.h"
#include "WindowKeeper.h"

namespace {

QSize &standIn()
{
    static QSize size;
    return size;
}

} // namespace

QSize ProgramScreenSize()
{
    if (!standIn().isEmpty())
        return standIn();
    if (const QScreen *screen = WindowKeeper::instance()->programScreen())
        return screen->geometry().size();
    return {};
}

namespace ScreenSizeSeam {

void setSize(const QSize &size)
{
    standIn() = size;
}

} // namespace ScreenSizeSeam
