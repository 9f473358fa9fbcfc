#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QTimer>

#include <cstdio>

#include <optional>

#include "CommandLine.h"
#include "DesktopSession.h"
#include "DisplayFailureReport.h"
#include "DisplayProbe.h"
#include "Fonts.h"
#include "PaperLocale.h"
#include "QtArguments.h"
#include "ScaleFactor.h"
#include "SettingsStore.h"
#include "TApplication.h"
#include "TGuideSheet.h"
#include "TMainForm.h"
#include "TSettingsDocument.h"
#include "TSheetTarget.h"
#include "WindowIconPixels.h"

namespace {

// Why the sheet is not written under the name given: it is surely a slip,
// such as the settings file's name given without the PDF's. Empty when the
// sheet may be written there.
QString sheetTargetRefusal(const QString &file)
{
    switch (TSheetTarget::Of(file)) {
    case TSheetTarget::SettingsName:
        return QStringLiteral("%1 is a settings file's name, not a PDF's; the setup sheet was "
                              "not written.").arg(file);
    case TSheetTarget::NotPdf:
        return QStringLiteral("%1 is not a PDF, so the setup sheet was not written over it.")
            .arg(file);
    case TSheetTarget::Free: break;
    }
    return QString();
}

// Writes the setup sheet of the settings file named on the command line, or
// of the factory settings; on failure says why in one sentence.
int exportSheet(TMainForm &form, const CommandLine &commandLine)
{
    const QString command = CommandLine::commandName();
    if (const QString file = commandLine.settingsFile(); !file.isEmpty()) {
        const TSettingsFile::Result result = TSettingsDocument::Open(form, file);
        if (!result.Ok) {
            std::fprintf(stderr, "%s\n", qPrintable(QStringLiteral("%1: %2: %3").arg(
                                              command, file, result.Error)));
            return 1;
        }
    }
    QString error;
    if (!TGuideSheet::Build(form).SavePdf(commandLine.sheetFile(),
                                          TSetupSheet::DefaultLayout(paperLocale()), error)) {
        std::fprintf(stderr, "%s\n", qPrintable(QStringLiteral("%1: the setup sheet could not "
                                                               "be written to %2: %3.")
                                                    .arg(command, commandLine.sheetFile(),
                                                         error)));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // Read before the application object exists: help, version and usage
    // errors need no display.
    const CommandLine commandLine(argc, argv);
    const bool exporting = commandLine.action() == CommandLine::ExportSheet;
    if (commandLine.action() != CommandLine::RunGuide && !exporting)
        return commandLine.report();
    if (exporting) {
        // A slip of the PDF's name is a usage error, said in one sentence
        // before anything is read or written.
        if (const QString refusal = sheetTargetRefusal(commandLine.sheetFile());
            !refusal.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(QStringLiteral("%1: %2").arg(
                                              CommandLine::commandName(), refusal)));
            return 2;
        }
        // The sheet is drawn off the screen: a script or a build without a
        // desktop session can export it.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // A script reads nothing on success and one sentence on failure,
        // without the platform's notes about the session it runs in.
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &m) {
            if (type == QtCriticalMsg || type == QtFatalMsg)
                std::fprintf(stderr, "%s\n", qPrintable(m));
        });
    }

    dropUnusableScaleFactor();
    preferXWaylandInWaylandSession();
    keepNoSettingsBetweenRuns();
    // Named explicitly, not after argv[0]: the X11 window class comes from
    // it, and the desktop entry expects the same class from a link or from
    // the build folder.
    QCoreApplication::setApplicationName(CommandLine::commandName());
    QCoreApplication::setApplicationVersion(CommandLine::version());
    // Qt would end with an abort where no display answers.
    if (const QString failure = unusableDisplays(argc, argv); !failure.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(failure));
        return 1;
    }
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
    for (int i = 0; i < windowIconPixelsCount; ++i) {
        const WindowIconPixels &pixels = windowIconPixels[i];
        icon.addPixmap(QPixmap::fromImage(QImage(reinterpret_cast<const uchar *>(pixels.argb),
                                                 pixels.size, pixels.size,
                                                 QImage::Format_ARGB32_Premultiplied)));
    }
    QApplication::setWindowIcon(icon);
    installFontSubstitutes();
    installDefaultFormFont();
    TMainForm form;
    if (exporting)
        return exportSheet(form, commandLine);
    Application()->setMainForm(&form);
    if (const QString file = commandLine.settingsFile(); !file.isEmpty()) {
        // A bad file leaves the factory settings and says why once the
        // window is up.
        const TSettingsFile::Result result = TSettingsDocument::Open(form, file);
        if (!result.Ok)
            QTimer::singleShot(0, &form, [file, result] {
                TSettingsDocument::ReportOpenFailure(file, result);
            });
    }
    form.showMaximized();
    return app.exec();
}
