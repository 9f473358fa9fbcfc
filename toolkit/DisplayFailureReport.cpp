#include "DisplayFailureReport.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

QtMessageHandler previousHandler = nullptr;
// The display the X11 platform failed to connect to, once it has said so.
std::optional<QString> unreachableDisplay;

const char xcbCategory[] = "qt.qpa.xcb";
const char pluginCategory[] = "qt.qpa.plugin";
const QLatin1String connectFailure("could not connect to display");

bool sameCategory(const QMessageLogContext &context, const char *category)
{
    return context.category && qstrcmp(context.category, category) == 0;
}

} // namespace

DisplayFailureReport::DisplayFailureReport()
{
    unreachableDisplay.reset();
    previousHandler = qInstallMessageHandler(&DisplayFailureReport::handleMessage);
}

DisplayFailureReport::~DisplayFailureReport()
{
    qInstallMessageHandler(previousHandler);
    previousHandler = nullptr;
}

QString DisplayFailureReport::sentence(const QString &display)
{
    const QString program = QCoreApplication::applicationName();
    if (display.isEmpty())
        return QStringLiteral("%1 needs a display to show its windows, and none is set "
                              "(DISPLAY is empty): run it inside a desktop session.")
            .arg(program);
    return QStringLiteral("%1 needs a display to show its windows, and display %2 cannot "
                          "be opened: run it inside a desktop session.").arg(program, display);
}

// The X11 platform first warns that it cannot connect, then Qt gives up on
// the plugin and ends the program with a fatal message. Both stay unsaid when
// the cause is the display; the sentence replaces them.
void DisplayFailureReport::handleMessage(QtMsgType type, const QMessageLogContext &context,
                                         const QString &message)
{
    if (type == QtWarningMsg && sameCategory(context, xcbCategory)
        && message.startsWith(connectFailure)) {
        unreachableDisplay = message.mid(connectFailure.size()).trimmed();
        return;
    }
    if (unreachableDisplay && sameCategory(context, pluginCategory))
        return;
    if (unreachableDisplay && type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", qPrintable(sentence(*unreachableDisplay)));
        std::fflush(stderr);
        // Nothing half-built may run its clean-up: the application object
        // is still inside its constructor.
        std::_Exit(1);
    }
    // Qt hands back its own default handler when none was installed.
    previousHandler(type, context, message);
}
