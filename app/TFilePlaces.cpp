/*
 * Keeps one hidden child object on the main window that records the last file's folder and the
 * settings file's name. The static calls find it by type among the window's direct children and
 * create it only when a file is used. While it is absent they fall back to defaults.
 */
#include "TFilePlaces.h"

#include <QFileInfo>

#include "FileWriter.h"
#include "TMainForm.h"

TFilePlaces::TFilePlaces(TMainForm &form) : QObject(&form)
{
    setObjectName(QStringLiteral("FilePlaces"));
}

const TFilePlaces *TFilePlaces::find(const TMainForm &form)
{
    return form.findChild<const TFilePlaces *>(QString(), Qt::FindDirectChildrenOnly);
}

TFilePlaces &TFilePlaces::of(TMainForm &form)
{
    if (auto *places = form.findChild<TFilePlaces *>(QString(), Qt::FindDirectChildrenOnly))
        return *places;
    return *new TFilePlaces(form);
}

QString TFilePlaces::Folder(const TMainForm &form)
{
    const TFilePlaces *places = find(form);
    return places && !places->m_folder.isEmpty() ? places->m_folder : DefaultSaveFolder();
}

QString TFilePlaces::SettingsName(const TMainForm &form)
{
    const TFilePlaces *places = find(form);
    return places ? places->m_settingsName : QString();
}

void TFilePlaces::SettingsFileUsed(TMainForm &form, const QString &fileName)
{
    TFilePlaces &places = of(form);
    // "/docs/card.cfg" gives folder "/docs" and name "card.cfg".
    const QFileInfo file(fileName);
    places.m_folder = file.absolutePath();
    places.m_settingsName = file.fileName();
}

void TFilePlaces::SheetExported(TMainForm &form, const QString &fileName)
{
    of(form).m_folder = QFileInfo(fileName).absolutePath();
}
