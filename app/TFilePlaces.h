#pragma once

#include <QObject>
#include <QString>

class TMainForm;

// Where the File menu's dialogs start: in the folder of the file last
// opened, saved or exported, and Save As under the name of the settings
// file open, the one last opened or saved. Kept with the main window for
// the run only: nothing is stored between runs.
class TFilePlaces : public QObject
{
    Q_OBJECT

public:
    // The folder of the last file; before there is one, the folder proposed
    // for a new file (DefaultSaveFolder).
    static QString Folder(const TMainForm &form);
    // The name, without its folder, of the settings file open; empty before
    // one is opened or saved.
    static QString SettingsName(const TMainForm &form);

    static void SettingsFileUsed(TMainForm &form, const QString &fileName);
    static void SheetExported(TMainForm &form, const QString &fileName);

private:
    explicit TFilePlaces(TMainForm &form);
    static const TFilePlaces *find(const TMainForm &form);
    static TFilePlaces &of(TMainForm &form);

    QString m_folder;
    QString m_settingsName;
};
