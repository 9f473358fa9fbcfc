#include "ScreenSizeSeam.h"

#include <QGuiApplication>
#include <QScreen>

#include "PrimaryScreen.h"

namespace {

QSize &standIn()
{
    static QSize size;
    return size;
}

} // namespace

QSize PrimaryScreenSize()
{
    if (!standIn().isEmpty())
        return standIn();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        return screen->geometry().size();
    return {};
}

namespace ScreenSizeSeam {

void setSize(const QSize &size)
{
    standIn() = size;
}

} // namespace ScreenSizeSeam
