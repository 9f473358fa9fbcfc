#pragma once

#include <QString>

class QWidget;
class TMainForm;

// The File menu's setup-sheet commands: the print preview, whose Print
// button opens the print dialog, and the export as a PDF file through a
// file dialog. A failed write is reported in a message box.
class TSheetPrinting
{
public:
    static void Print(TMainForm *form);
    static void ExportPdf(TMainForm *form);

    // Writes the sheet to fileName; on failure shows why and returns false.
    static bool SavePdf(TMainForm *form, const QString &fileName);
    // Says in a message box that the sheet could not be saved as fileName,
    // and why (a fragment such as "Permission denied").
    static void ReportFailure(const QString &fileName, const QString &reason);

    // Where the file dialog starts: the sheet's file name in the folder of
    // the last file used, before any in the user's documents folder, else
    // in a folder that exists and takes new files (TFilePlaces).
    static QString DefaultPath(const TMainForm &form);

    static QString PreviewTitle() { return QStringLiteral("Print Setup Sheet"); }
    static QString ExportTitle() { return QStringLiteral("Export Setup Sheet as PDF"); }
};
