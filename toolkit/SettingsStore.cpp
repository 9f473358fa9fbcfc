#include "SettingsStore.h"

#include <QSettings>

void keepNoSettingsBetweenRuns()
{
    // A device, not a folder: a settings file below it can neither be read
    // nor created, and the folder is not made either, even by the superuser.
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null"));
}
