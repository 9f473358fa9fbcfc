#pragma once

#include <QString>

// What a name given for the setup sheet's PDF stands for now, so that a
// slip, such as the settings file's name given in its place, does not
// replace a file of another kind with the sheet. A file is a PDF when it
// starts as one ("%PDF-"); an empty file holds nothing to lose and is
// written over like a PDF. Folders, pipes and the like are left to the
// writer, which refuses them (WriteFileSafely).
class TSheetTarget
{
public:
    enum Kind {
        Free,         // no file yet, an empty file or a PDF
        SettingsName, // a settings file's name, whether the file exists yet or not
        NotPdf,       // a file with something else in it
    };

    static Kind Of(const QString &fileName);
    // The suffix a name the export's file dialog is given must end in.
    static QString Suffix() { return QStringLiteral("pdf"); }
};
