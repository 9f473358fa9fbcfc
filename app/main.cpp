#include <QApplication>
#include <QIcon>

#include "DesktopSession.h"
#include "Fonts.h"
#include "ScaleFactor.h"
#include "TApplication.h"
#include "TMainForm.h"

int main(int argc, char *argv[])
{
    dropUnusableScaleFactor();
    preferXWaylandInWaylandSession();
    QApplication app(argc, argv);
    // Ties the windows to the installed desktop entry (its name and icon
    // in task bars) and gives them the icon when no entry is installed.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.TwinportSettings"));
    QIcon icon;
    // The window icon carries the small sizes a task bar shows; menus and
    // launchers take the large ones from the installed icon theme.
    for (int size : {16, 24, 32, 48, 64})
        icon.addFile(QStringLiteral(":/icons/%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);
    installFontSubstitutes();
    installDefaultFormFont();
    TMainForm form;
    Application()->setMainForm(&form);
    form.showMaximized();
    return app.exec();
}
