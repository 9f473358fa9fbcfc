#pragma once

#include <QList>
#include <QString>

#include "TSettingsFile.h"

class TMainForm;
class TOption;

// The guide's options as a settings file sees them: the schema of titles,
// items and drawings the file is checked against, the choices the guide
// shows now, and the File menu's open and save commands.
class TSettingsDocument
{
public:
    // In the "&Settings" menu's order, like the setup sheet.
    static TSettingsFile::Schema Schema(const TMainForm &form);
    static QList<TSettingsFile::Choice> Choices(const TMainForm &form);
    // Sets each option the way a user would: choosing the item in its
    // drop-down, then clicking the jumpers until they show the drawing.
    static void Apply(TMainForm &form, const QList<TSettingsFile::Choice> &choices);

    // Reads the file and applies it, making it the file open; a bad file
    // changes nothing.
    static TSettingsFile::Result Open(TMainForm &form, const QString &fileName);
    // Saves the choices; on failure error says why and an earlier file
    // stays whole.
    static bool Save(const TMainForm &form, const QString &fileName, QString &error);

    // The File menu's commands, with their file dialogs and message boxes.
    static void OpenWithDialog(TMainForm *form);
    static void SaveWithDialog(TMainForm *form);
    // Opens a file and says what is wrong with it in one message box.
    static bool OpenAndReport(TMainForm *form, const QString &fileName);
    static void ReportOpenFailure(const QString &fileName, const TSettingsFile::Result &result);

    static QString OpenTitle() { return QStringLiteral("Open Settings"); }
    static QString SaveTitle() { return QStringLiteral("Save Settings As"); }
    static QString NameFilter();
    // What Save As proposes: the settings file open, else the card's name
    // ("TWINPORT-2" -> "twinport-2.twinport"), in the folder of the last
    // file used (TFilePlaces).
    static QString DefaultPath(const TMainForm &form);

private:
    static QList<TOption> Options(const TMainForm &form);
};
