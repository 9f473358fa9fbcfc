#include "CommandLine.h"

#include <QCommandLineParser>

namespace {

// Qt's own options, which QGuiApplication, QApplication and the X11 platform
// read; they are known here only so that they are not taken for errors.
const char *const qtValueOptions[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qmljsdebugger",
    "qwindowgeometry", "geometry", "qwindowicon", "icon", "qwindowtitle", "title",
    "session", "display", "name", "style", "stylesheet",
};
const char *const qtFlagOptions[] = {"reverse", "widgetcount"};

QCommandLineOption helpOption()
{
    return QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")},
                              QStringLiteral("Show this help and exit."));
}

QCommandLineOption exportOption()
{
    return QCommandLineOption(QStringLiteral("export-sheet"),
                              QStringLiteral("Write the setup sheet as a PDF to OUT and exit."),
                              QStringLiteral("OUT"));
}

QCommandLineOption versionOption()
{
    return QCommandLineOption({QStringLiteral("v"), QStringLiteral("version")},
                              QStringLiteral("Show the version and exit."));
}

// Qt's options are single-dash words ("-platform xcb"), so every option is
// read as a long one; "-h" and "-v" still work as names of their own.
void describeOptions(QCommandLineParser &parser)
{
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral(
        "Shows how to set the option jumpers of a two-port RS-422/485 PCI serial card:\n"
        "clock rate, communication protocol, output termination and input termination.\n"
        "FILE is a settings file (.twinport) saved from the File menu; the guide\n"
        "starts with its settings instead of the factory ones. With --export-sheet\n"
        "it writes the setup sheet of FILE, or of the factory settings, without a\n"
        "display. Qt's standard options, such as -platform, -display and -style,\n"
        "are accepted too."));
    parser.addOption(helpOption());
    parser.addOption(versionOption());
    parser.addOption(exportOption());
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("A settings file to open."),
                                 QStringLiteral("[FILE]"));
    for (const char *name : qtValueOptions) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char *name : qtFlagOptions) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

} // namespace

CommandLine::CommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    describeOptions(parser);
    if (!parser.parse(arguments)) {
        m_action = UsageError;
        m_error = parser.errorText();
    } else if (parser.isSet(QStringLiteral("help"))) {
        m_action = ShowHelp;
    } else if (parser.isSet(QStringLiteral("version"))) {
        m_action = ShowVersion;
    } else if (parser.positionalArguments().size() > 1) {
        m_action = UsageError;
        m_error = QStringLiteral("Unexpected argument '%1'.")
                      .arg(parser.positionalArguments().at(1));
    } else {
        m_settingsFile = parser.positionalArguments().value(0);
        if (parser.isSet(QStringLiteral("export-sheet"))) {
            m_sheetFile = parser.value(QStringLiteral("export-sheet"));
            m_action = ExportSheet;
            if (m_sheetFile.isEmpty()) {
                m_action = UsageError;
                m_error = QStringLiteral("--export-sheet needs the name of the PDF file.");
            }
        }
    }
}

QStringList CommandLine::fromArgv(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

QString CommandLine::text() const
{
    switch (m_action) {
    case ShowHelp: return usage();
    case ShowVersion: return commandName() + QLatin1Char(' ') + version() + QLatin1Char('\n');
    case UsageError: return commandName() + QStringLiteral(": ") + m_error + QLatin1Char('\n')
                            + usage();
    case RunGuide:
    case ExportSheet: break;
    }
    return QString();
}

int CommandLine::report(std::FILE *out, std::FILE *err) const
{
    std::FILE *stream = toStandardError() ? err : out;
    std::fputs(text().toLocal8Bit().constData(), stream);
    std::fflush(stream);
    return exitStatus();
}

QString CommandLine::commandName()
{
    return QStringLiteral(SETTINGS_COMMAND);
}

QString CommandLine::version()
{
    return QStringLiteral(SETTINGS_VERSION);
}

QString CommandLine::usage()
{
    QCommandLineParser parser;
    describeOptions(parser);
    // Without an application object the parser cannot name the program in
    // its first line; the rest of its text is the one to show.
    const QString help = parser.helpText();
    return QStringLiteral("Usage: %1 [options] [FILE]").arg(commandName())
           + help.mid(help.indexOf(QLatin1Char('\n')));
}
