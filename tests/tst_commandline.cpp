/*
 * Tests CommandLine, built from a QStringList or from argc and argv, by checking which action it
 * picks, its exit status, the settings and sheet file names it keeps, the text it prepares and
 * which stream report() writes that text to. Each data-driven test feeds one row of arguments,
 * program name first, into a fresh CommandLine and compares its accessors, so rows share no state.
 * The readAll helper reads back the temporary files that report() writes. The argv constructor is
 * used only where raw bytes matter: names that are not valid UTF-8.
 */
#include <QTest>

#include <cstdio>
#include <vector>

#include "CommandLine.h"

// The command line is read before any window can open: help, version and
// usage errors must be decided from the arguments alone, and Qt's own
// options must pass as they do in any Qt program.
class tst_CommandLine : public QObject
{
    Q_OBJECT

private slots:
    // QtTest pairs each test with the _data function of the same name and runs it once per row
    // that function adds.
    void actions_data();
    void actions();
    void filesAreTakenAsGiven_data();
    void filesAreTakenAsGiven();
    void versionNamesTheCommandAndTheProjectVersion();
    void helpListsOnlyTheProgramsOptions();
    void usageErrorIsOneLineThenTheUsage_data();
    void usageErrorIsOneLineThenTheUsage();
    void reportWritesToItsStream_data();
    void reportWritesToItsStream();
    void namesNotInUtf8AreRefused_data();
    void namesNotInUtf8AreRefused();
};

namespace {

QString readAll(std::FILE *file)
{
    // Rewinding is needed because report() leaves the position at the end of what it wrote, so
    // fread would return nothing; it also positions the stream, which C requires before switching
    // from writing to reading.
    std::rewind(file);
    QByteArray bytes;
    char buffer[256];
    // The loop ends when fread returns 0 at end of file.
    while (size_t n = std::fread(buffer, 1, sizeof buffer, file))
        bytes.append(buffer, qsizetype(n));
    return QString::fromLocal8Bit(bytes);
}

} // namespace

void tst_CommandLine::actions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("exitStatus");

    // The enum values go into int columns, so actions() casts action() back to int before
    // comparing.
    const int run = CommandLine::RunGuide, help = CommandLine::ShowHelp,
              version = CommandLine::ShowVersion, error = CommandLine::UsageError;
    // Every list starts with the program name "Settings", which is never taken as a file, so this
    // row runs the guide with status 0.
    QTest::newRow("no arguments") << QStringList{"Settings"} << run << 0;
    QTest::newRow("--help") << QStringList{"Settings", "--help"} << help << 0;
    QTest::newRow("-h") << QStringList{"Settings", "-h"} << help << 0;
    QTest::newRow("--version") << QStringList{"Settings", "--version"} << version << 0;
    QTest::newRow("-v") << QStringList{"Settings", "-v"} << version << 0;
    // Help wins over version whatever their order; here -v comes first.
    QTest::newRow("help before version") << QStringList{"Settings", "-v", "-h"} << help << 0;
    // Qt's options, with their values, are left for the application object.
    QTest::newRow("-platform") << QStringList{"Settings", "-platform", "offscreen"} << run << 0;
    QTest::newRow("--platform") << QStringList{"Settings", "--platform", "xcb"} << run << 0;
    // The value is attached with =, so no following argument is consumed.
    QTest::newRow("-style=") << QStringList{"Settings", "-style=fusion"} << run << 0;
    // Each of these X11 options consumes the next argument, so ":1", "guide" and "+0+0" are not
    // taken as settings files.
    QTest::newRow("X11 options")
        << QStringList{"Settings", "-display", ":1", "-name", "guide", "-geometry", "+0+0"}
        << run << 0;
    QTest::newRow("flags") << QStringList{"Settings", "-reverse", "-widgetcount"} << run << 0;
    // The Qt option's value is consumed first, and --version still decides the action.
    QTest::newRow("Qt option, then --version")
        << QStringList{"Settings", "-platform", "offscreen", "--version"} << version << 0;
    // Unknown options, long or short, are usage errors with exit status 2.
    QTest::newRow("unknown option") << QStringList{"Settings", "--bogus"} << error << 2;
    QTest::newRow("unknown letter") << QStringList{"Settings", "-x"} << error << 2;
    // One plain argument is the settings file; a second one, as in the next row, is a usage error.
    QTest::newRow("settings file") << QStringList{"Settings", "lab.twinport"} << run << 0;
    QTest::newRow("two files") << QStringList{"Settings", "a.twinport", "b.twinport"} << error << 2;
    const int exportSheet = CommandLine::ExportSheet;
    // The sheet option takes its value either as the next argument or after =, with one or two
    // dashes, before or after the settings file.
    QTest::newRow("export") << QStringList{"Settings", "--export-sheet", "out.pdf"}
                            << exportSheet << 0;
    QTest::newRow("export of a file")
        << QStringList{"Settings", "--export-sheet=out.pdf", "lab.twinport"} << exportSheet << 0;
    QTest::newRow("export, file first")
        << QStringList{"Settings", "lab.twinport", "-export-sheet", "out.pdf"} << exportSheet << 0;
    // A missing value and an empty value after = are both usage errors.
    QTest::newRow("export without its file") << QStringList{"Settings", "--export-sheet"}
                                             << error << 2;
    QTest::newRow("export to an empty name") << QStringList{"Settings", "--export-sheet="}
                                             << error << 2;
    // Help still wins when an export is also asked for.
    QTest::newRow("help wins over export")
        << QStringList{"Settings", "--export-sheet", "out.pdf", "--help"} << help << 0;
    QTest::newRow("option without its value") << QStringList{"Settings", "-platform"} << error << 2;
    // --help takes no value, so --help=all is refused rather than read as plain --help.
    QTest::newRow("value given to --help") << QStringList{"Settings", "--help=all"} << error << 2;
    // After "--" every argument is a file name, so "--help" becomes the settings file.
    QTest::newRow("after --, a file") << QStringList{"Settings", "--", "--help"} << run << 0;
}

void tst_CommandLine::actions()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, action);
    QFETCH(int, exitStatus);

    // Besides action and status, two rules hold for every row: only usage errors go to standard
    // error, and text() is empty exactly for the two actions that go on to work, while help,
    // version and errors always have something to print.
    const CommandLine commandLine(arguments);
    QCOMPARE(int(commandLine.action()), action);
    QCOMPARE(commandLine.exitStatus(), exitStatus);
    QCOMPARE(commandLine.toStandardError(), action == CommandLine::UsageError);
    QCOMPARE(commandLine.text().isEmpty(),
             action == CommandLine::RunGuide || action == CommandLine::ExportSheet);
}

void tst_CommandLine::filesAreTakenAsGiven_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("sheet");
    // Names are kept exactly as given, spaces and absolute paths included; an empty string means
    // no file was named.
    QTest::newRow("none") << QStringList{"Settings"} << "" << "";
    QTest::newRow("settings") << QStringList{"Settings", "my lab.twinport"} << "my lab.twinport"
                              << "";
    QTest::newRow("sheet of the factory settings")
        << QStringList{"Settings", "--export-sheet", "sheet.pdf"} << "" << "sheet.pdf";
    QTest::newRow("sheet of a file")
        << QStringList{"Settings", "--export-sheet", "/tmp/s.pdf", "a.twinport"} << "a.twinport"
        << "/tmp/s.pdf";
    QTest::newRow("after --, a name like an option")
        << QStringList{"Settings", "--", "--help"} << "--help" << "";
}

void tst_CommandLine::filesAreTakenAsGiven()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, settings);
    QFETCH(QString, sheet);
    const CommandLine commandLine(arguments);
    QCOMPARE(commandLine.settingsFile(), settings);
    QCOMPARE(commandLine.sheetFile(), sheet);
}

void tst_CommandLine::versionNamesTheCommandAndTheProjectVersion()
{
    const CommandLine commandLine({"Settings", "--version"});
    // SETTINGS_PROJECT_VERSION is pasted between adjacent literals, so it is a string-literal
    // macro and the expected text follows whatever version the build defines. The command name
    // shown differs from argv[0].
    QCOMPARE(commandLine.text(),
             QStringLiteral("twinport-settings " SETTINGS_PROJECT_VERSION "\n"));
}

// The manual page's synopsis and options are made from this text.
void tst_CommandLine::helpListsOnlyTheProgramsOptions()
{
    const QString help = CommandLine({"Settings", "--help"}).text();
    QVERIFY(help.startsWith(QStringLiteral("Usage: twinport-settings [options] [FILE]\n")));
    QStringList optionLines;
    // Option lines are those indented by two spaces and then a dash; simplified() collapses the
    // column padding, so the comparison does not depend on alignment widths.
    for (const QString &line : help.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("  -")))
            optionLines << line.simplified();
    }
    // Exactly these three lines must appear, so the Qt options the parser accepts never show up in
    // the help.
    QCOMPARE(optionLines, (QStringList{"-h, --help Show this help and exit.",
                                       "-v, --version Show the version and exit.",
                                       "--export-sheet <OUT> Write the setup sheet as a PDF to "
                                       "OUT and exit."}));
    QVERIFY(help.contains(QStringLiteral("FILE is a settings file (.twinport)")));
    QVERIFY(help.endsWith(QLatin1Char('\n')));
}

void tst_CommandLine::usageErrorIsOneLineThenTheUsage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("line");

    // The unknown option is quoted without its dashes, while the missing-value message keeps the
    // option's dash.
    QTest::newRow("unknown option") << QStringList{"Settings", "--bogus"}
                                    << "twinport-settings: Unknown option 'bogus'.";
    QTest::newRow("second argument") << QStringList{"Settings", "a.twinport", "card.jpg"}
                                     << "twinport-settings: Unexpected argument 'card.jpg'.";
    QTest::newRow("missing value") << QStringList{"Settings", "-platform"}
                                   << "twinport-settings: Missing value after '-platform'.";
}

void tst_CommandLine::usageErrorIsOneLineThenTheUsage()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, line);

    // An error's text is the program-prefixed message line, a newline, then the full usage() text
    // unchanged.
    QCOMPARE(CommandLine(arguments).text(), line + QLatin1Char('\n') + CommandLine::usage());
}

void tst_CommandLine::reportWritesToItsStream_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("toError");
    QTest::addColumn<int>("status");

    // Help and version go to the output stream with status 0; usage errors go to the error stream
    // with status 2.
    QTest::newRow("help") << QStringList{"Settings", "-h"} << false << 0;
    QTest::newRow("version") << QStringList{"Settings", "-v"} << false << 0;
    QTest::newRow("usage error") << QStringList{"Settings", "--bogus"} << true << 2;
}

void tst_CommandLine::reportWritesToItsStream()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, toError);
    QFETCH(int, status);

    // report() is given two temporary files instead of the process streams, so what it writes to
    // each can be read back and compared.
    std::FILE *out = std::tmpfile();
    std::FILE *err = std::tmpfile();
    QVERIFY(out && err);
    const CommandLine commandLine(arguments);
    QCOMPARE(commandLine.report(out, err), status);
    const QString written = readAll(toError ? err : out);
    const QString other = readAll(toError ? out : err);
    // The files are closed before any comparison because a failing QCOMPARE returns from the
    // function and would leave them open.
    std::fclose(out);
    std::fclose(err);
    QCOMPARE(written, commandLine.text());
    QCOMPARE(other, QString());
}

void tst_CommandLine::namesNotInUtf8AreRefused_data()
{
    QTest::addColumn<QByteArrayList>("argv");
    // Bytes that are not valid UTF-8 appear in the message as backslash, x and two hex digits.
    QTest::addColumn<QString>("shown");    // the name in the message; empty when none
    QTest::addColumn<QString>("settings"); // the file to open when there is no message

    QTest::newRow("settings file") << QByteArrayList{"Settings", "bad\xFFname.twinport"}
                                   << "bad\\xFFname.twinport" << "";
    QTest::newRow("sheet") << QByteArrayList{"Settings", "--export-sheet", "out\xFF.pdf"}
                           << "out\\xFF.pdf" << "";
    // With =, the message quotes the whole argument, option included, not only the file name.
    QTest::newRow("sheet given with =") << QByteArrayList{"Settings", "--export-sheet=o\xE9.pdf"}
                                        << "--export-sheet=o\\xE9.pdf" << "";
    // Valid characters beside the bad bytes are shown as themselves.
    QTest::newRow("cut character") << QByteArrayList{"Settings", "caf\xC3\xA9 \xC3.twinport"}
                                   << QString::fromUtf8("caf\xC3\xA9 \\xC3.twinport") << "";
    // Valid UTF-8 decodes to the same text, and the guide runs with that settings file.
    QTest::newRow("UTF-8") << QByteArrayList{"Settings", "caf\xC3\xA9.twinport"} << ""
                           << QString::fromUtf8("caf\xC3\xA9.twinport");
    // The replacement character sent as valid UTF-8 is accepted, so refusal rests on invalid byte
    // sequences, not on U+FFFD appearing in the decoded text.
    QTest::newRow("replacement character itself")
        << QByteArrayList{"Settings", "\xEF\xBF\xBD.twinport"} << ""
        << QStringLiteral("\uFFFD.twinport");
    // The program's own path names no file it opens.
    QTest::newRow("program in such a folder") << QByteArrayList{"/opt/b\xFF/Settings"} << ""
                                              << "";
}

// Decoded as text, such a name became another one: an existing settings
// file was reported missing, and the sheet was written under a name with a
// replacement character in it.
void tst_CommandLine::namesNotInUtf8AreRefused()
{
    QFETCH(QByteArrayList, argv);
    QFETCH(QString, shown);
    QFETCH(QString, settings);

    // The byte lists become an argv-style array of pointers into the QByteArrays, which stay alive
    // in argv while the constructor runs, so it sees the raw bytes rather than text already
    // decoded.
    std::vector<char *> pointers;
    for (QByteArray &argument : argv)
        pointers.push_back(argument.data());
    const CommandLine commandLine(int(pointers.size()), pointers.data());
    // An empty shown name marks a row that must be accepted.
    if (shown.isEmpty()) {
        QCOMPARE(int(commandLine.action()), int(CommandLine::RunGuide));
        QCOMPARE(commandLine.settingsFile(), settings);
        return;
    }
    QCOMPARE(int(commandLine.action()), int(CommandLine::UsageError));
    QCOMPARE(commandLine.exitStatus(), 2);
    // A refused name leaves both file names empty, so nothing is opened or written; only the first
    // line of text is checked, since the usage follows it.
    QCOMPARE(commandLine.settingsFile(), QString());
    QCOMPARE(commandLine.sheetFile(), QString());
    QCOMPARE(commandLine.text().section(QLatin1Char('\n'), 0, 0),
             QStringLiteral("twinport-settings: The name \"%1\" is not valid UTF-8; this "
                            "program refuses it rather than use another name.")
                 .arg(shown));
}

// Runs with a QCoreApplication, as none of these tests needs widgets.
QTEST_GUILESS_MAIN(tst_CommandLine)
#include "tst_commandline.moc"
