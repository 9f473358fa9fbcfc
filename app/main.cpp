#include <QApplication>
#include <QIcon>

#include <optional>

#include "CommandLine.h"
#include "DesktopSession.h"
#include "DisplayFailureReport.h"
#include "Fonts.h"
#include "QtArguments.h"
#include "ScaleFactor.h"
#include "TApplication.h"
#include "TMainForm.h"

int main(int argc, char *argv[])
{
    // Read before the application object exists: help, version and usage
    // errors need no display.
    const CommandLine commandLine(CommandLine::fromArgv(argc, argv));
    if (commandLine.action() != CommandLine::RunGuide)
        return commandLine.report();

    dropUnusableScaleFactor();
    preferXWaylandInWaylandSession();
    // Named explicitly, not after argv[0]: the X11 window class comes from
    // it, and the desktop entry expects the same class from a link or from
    // the build folder.
    QCoreApplication::setApplicationName(CommandLine::commandName());
    QCoreApplication::setApplicationVersion(CommandLine::version());
    QtArguments arguments(argc, argv, CommandLine::commandName().toLocal8Bit());
    std::optional<DisplayFailureReport> displayFailure(std::in_place);
    QApplication app(arguments.argc(), arguments.argv());
    displayFailure.reset();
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
