#pragma once

// Qt's file dialogs keep the folder last visited, a history of folders and
// their view in the user's "QtProject" settings file, and read them again
// at the next start; this program keeps nothing between runs. This points
// the user's settings at a name under which no file can be made or read,
// so that every QSettings of the process lives in memory only. Call before
// the first file dialog.
void keepNoSettingsBetweenRuns();
