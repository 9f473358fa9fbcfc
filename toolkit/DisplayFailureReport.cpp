#include "DisplayFailureReport.h"

#include <QCoreApplication>
#include <QList>
#include <QRegularExpression>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

struct HeldMessage
{
    QtMsgType type;
    QByteArray category;
    QString text;
};

QtMessageHandler previousHandler = nullptr;
QList<HeldMessage> held;
// The display the X11 platform failed to connect to, once it has said so.
std::optional<QString> unreachableDisplay;
// The first platform Qt found no plugin for.
QString missingPlugin;

const char xcbCategory[] = "qt.qpa.xcb";
const char pluginCategory[] = "qt.qpa.plugin";
const QLatin1String connectFailure("could not connect to display");

bool sameCategory(const QMessageLogContext &context, const char *category)
{
    return context.category && qstrcmp(context.category, category) == 0;
}

void endWith(const QString &sentence)
{
    std::fprintf(stderr, "%s\n", qPrintable(sentence));
    std::fflush(stderr);
    // Nothing half-built may run its clean-up: the application object is
    // still inside its constructor.
    std::_Exit(1);
}

} // namespace

DisplayFailureReport::DisplayFailureReport()
{
    held.clear();
    unreachableDisplay.reset();
    missingPlugin.clear();
    previousHandler = qInstallMessageHandler(&DisplayFailureReport::handleMessage);
}

DisplayFailureReport::~DisplayFailureReport()
{
    qInstallMessageHandler(previousHandler);
    previousHandler = nullptr;
    // The platform started: what Qt said on the way (a platform of the
    // session's it had no plugin for) goes out as it would have.
    for (const HeldMessage &message : std::as_const(held))
        qt_message_output(message.type,
                          QMessageLogContext(nullptr, 0, nullptr, message.category.constData()),
                          message.text);
    held.clear();
}

QString DisplayFailureReport::sentence(const QStringList &reasons)
{
    return QStringLiteral("%1 needs a display to show its windows, and %2: run it inside a "
                          "desktop session.")
        .arg(QCoreApplication::applicationName(), reasons.join(QStringLiteral(" and ")));
}

QString DisplayFailureReport::x11Reason(const QString &display)
{
    if (display.isEmpty())
        return QStringLiteral("no X11 display is set (DISPLAY is empty)");
    return QStringLiteral("X11 display %1 cannot be opened").arg(display);
}

void DisplayFailureReport::handleMessage(QtMsgType type, const QMessageLogContext &context,
                                         const QString &message)
{
    if (type == QtFatalMsg && !missingPlugin.isEmpty()) {
        QString sentence = QStringLiteral("%1 cannot show its windows: Qt's platform plugin "
                                          "\"%2\" is not installed")
                               .arg(QCoreApplication::applicationName(), missingPlugin);
        if (missingPlugin.startsWith(QLatin1String("wayland")))
            sentence += QStringLiteral(" (package qt6-wayland)");
        endWith(sentence + QLatin1Char('.'));
    }
    if (type == QtFatalMsg && unreachableDisplay)
        endWith(sentence({x11Reason(*unreachableDisplay)}));
    if (type != QtFatalMsg
        && (sameCategory(context, xcbCategory) || sameCategory(context, pluginCategory))) {
        if (type == QtWarningMsg && message.startsWith(connectFailure))
            unreachableDisplay = message.mid(connectFailure.size()).trimmed();
        static const QRegularExpression notFound(
            QStringLiteral("^Could not find the Qt platform plugin \"([^\"]*)\""));
        if (const QRegularExpressionMatch found = notFound.match(message);
            found.hasMatch() && missingPlugin.isEmpty())
            missingPlugin = found.captured(1);
        held << HeldMessage{type, context.category, message};
        return;
    }
    // Qt hands back its own default handler when none was installed.
    previousHandler(type, context, message);
}
