#include <QApplication>
#include <QIcon>
#include <QPaintEvent>

#include <cstdlib>
#include <optional>

#include "CommandLine.h"
#include "DesktopSession.h"
#include "DisplayFailureReport.h"
#include "Fonts.h"
#include "QtArguments.h"
#include "TApplication.h"
#include "TBoardImage.h"
#include "TMainForm.h"

namespace {

// Start-up measurement hook: with SETTINGS_EXIT_AFTER_FIRST_PAINT set, the
// program ends once the photograph has been painted in place. A paint that
// moved the panel (its centring) does not count: another one follows.
class ExitAfterFirstPaint : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            auto *panel = static_cast<QWidget *>(watched);
            const QPoint before = panel->pos();
            // Queued, so it comes straight after this paint, ahead of timers
            // and of idle work; the process ends there, since tearing down
            // is no part of starting up.
            QMetaObject::invokeMethod(this, [panel, before] {
                if (panel->pos() == before)
                    std::_Exit(0);
            }, Qt::QueuedConnection);
        }
        return false;
    }
};

} // namespace

int main(int argc, char *argv[])
{
    // Read before the application object exists: help, version and usage
    // errors need no display.
    const CommandLine commandLine(CommandLine::fromArgv(argc, argv));
    if (commandLine.action() != CommandLine::RunGuide)
        return commandLine.report();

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
    if (qEnvironmentVariableIsSet("SETTINGS_EXIT_AFTER_FIRST_PAINT"))
        form.BoardImage1->installEventFilter(new ExitAfterFirstPaint(&form));
    form.showMaximized();
    return app.exec();
}
