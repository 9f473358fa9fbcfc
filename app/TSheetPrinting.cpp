/*
 * Builds the guide's current state into a setup sheet for printing or PDF export. Print and
 * SavePdf each build a fresh TSetupSheet from the form. Print hands it to a print preview that
 * paints it on each paintRequested. ExportPdf gets a file name through a save dialog, lets the
 * dialog close, then calls SavePdf, which records the file as used only after a successful write
 * and otherwise shows ReportFailure's message box, the same one the save dialog uses for its own
 * failures.
 */
#include "TSheetPrinting.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "FileWriter.h"
#include "PaperLocale.h"
#include "SaveFileDialog.h"
#include "TApplication.h"
#include "TFilePlaces.h"
#include "TGuideSheet.h"
#include "TMainForm.h"
#include "TSheetTarget.h"
#include "WindowKeeper.h"

namespace {

// Qt's own question says only that the file exists.
QString replaceQuestion(const QString &fileName)
{
    // A question is written only for a target that TSheetTarget reports as NotPdf; every other
    // target gets an empty string.
    if (TSheetTarget::Of(fileName) != TSheetTarget::NotPdf)
        return QString();
    return QStringLiteral("\"%1\" already exists and is not a PDF.\n"
                          "Do you want to replace it with the setup sheet?")
        .arg(QFileInfo(fileName).fileName());
}

} // namespace

void TSheetPrinting::Print(TMainForm *form)
{
    // sheet is declared before preview, so it is destroyed after the preview and the reference the
    // lambda captures stays valid while the preview can still paint.
    const TSetupSheet sheet = TGuideSheet::Build(*form);
    // The printer brings its own paper; the margins are the export's. The
    // document's name is the export's file name, which the print dialog
    // also proposes for printing to a file.
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(TGuideSheet::FileName(*form));
    printer.setPageMargins(TSetupSheet::DefaultLayout(paperLocale()).margins(QPageLayout::Point),
                           QPageLayout::Point);
    QPrintPreviewDialog preview(&printer, form);
    preview.setObjectName(QStringLiteral("SetupSheetPreview"));
    preview.setWindowTitle(PreviewTitle());
    // Tall enough to read the page.
    WindowKeeper::instance()->sizeForPage(&preview, form);
    // The sheet is painted to the target's own page layout and resolution, so the same lambda
    // serves whatever printer the preview asks to paint on.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&sheet](QPrinter *target) {
                         QPainter painter(target);
                         sheet.Paint(painter, target->pageLayout(), target->resolution());
                     });
    preview.exec();
}

QString TSheetPrinting::DefaultPath(const TMainForm &form)
{
    return QDir(TFilePlaces::Folder(form)).filePath(TGuideSheet::FileName(form));
}

void TSheetPrinting::ExportPdf(TMainForm *form)
{
    QString fileName;
    {
        SaveFileDialog dialog(form, ExportTitle(), &TSheetPrinting::ReportFailure);
        dialog.setObjectName(QStringLiteral("SetupSheetFileDialog"));
        dialog.setNameFilter(QStringLiteral("PDF documents (*.%1)").arg(TSheetTarget::Suffix()));
        dialog.setRequiredSuffix(TSheetTarget::Suffix());
        dialog.setReplaceQuestion(&replaceQuestion);
        dialog.selectFile(DefaultPath(*form));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return;
        fileName = dialog.selectedFiles().constFirst();
    } // the dialog and its file-name completion list go before the sheet is written
    SavePdf(form, fileName);
}

bool TSheetPrinting::SavePdf(TMainForm *form, const QString &fileName)
{
    const TSetupSheet sheet = TGuideSheet::Build(*form);
    QString error;
    // The export uses the paper locale's default layout, the same one whose margins Print sets on
    // the printer.
    if (sheet.SavePdf(fileName, TSetupSheet::DefaultLayout(paperLocale()), error)) {
        TFilePlaces::SheetExported(*form, fileName);
        return true;
    }
    ReportFailure(fileName, error);
    return false;
}

void TSheetPrinting::ReportFailure(const QString &fileName, const QString &reason)
{
    Application()->messageBox(
        QStringLiteral("The setup sheet could not be saved as \"%1\".\n\n%2.")
            .arg(QDir::toNativeSeparators(fileName), reason),
        ExportTitle(), MB_OK | MB_ICONEXCLAMATION);
}
