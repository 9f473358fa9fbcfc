#include "CommandLine.h"

#include <QCommandLineParser>
#include <QFile>
#include <QStringDecoder>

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

// The bytes of an argument as text, each byte that is not part of valid
// UTF-8 written as \xHH: the name as given, not as another name.
QString shownBytes(const QByteArray &bytes)
{
    QString shown;
    for (qsizetype i = 0; i < bytes.size();) {
        // The shortest run of bytes from here that decodes is a character.
        QString character;
        qsizetype length = 1;
        for (; length <= 4 && i + length <= bytes.size(); ++length) {
            QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            character = decoder.decode(bytes.mid(i, length));
            if (!decoder.hasError())
                break;
            character.clear();
        }
        if (character.isEmpty()) {
            character = QString::asprintf("\\x%02X", uint(uchar(bytes.at(i))));
            length = 1;
        }
        shown += character;
        i += length;
    }
    return shown;
}

} // namespace

CommandLine::CommandLine(const QStringList &arguments)
{
    parse(arguments);
}

CommandLine::CommandLine(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        const QByteArray bytes(argv[i]);
        arguments << QFile::decodeName(bytes);
        // The program's own path is only shown, never opened by its name.
        if (i > 0 && QFile::encodeName(arguments.constLast()) != bytes) {
            m_action = UsageError;
            m_error = QStringLiteral("The name \"%1\" is not valid UTF-8; this program refuses "
                                     "it rather than use another name.")
                          .arg(shownBytes(bytes));
            return;
        }
    }
    parse(arguments);
}

void CommandLine::parse(const QStringList &arguments)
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
