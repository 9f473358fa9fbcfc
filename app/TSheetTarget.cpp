#include "TSheetTarget.h"

#include <QFile>
#include <QFileInfo>

#include "TSettingsFile.h"

TSheetTarget::Kind TSheetTarget::Of(const QString &fileName)
{
    if (fileName.endsWith(QLatin1Char('.') + TSettingsFile::Suffix(), Qt::CaseInsensitive))
        return SettingsName;
    // Where a link leads: the writer replaces that file.
    if (!QFileInfo(fileName).isFile())
        return Free;
    QFile file(fileName);
    // One this process may not read is left to the writer, which refuses
    // it unless it may write into it.
    if (!file.open(QIODevice::ReadOnly))
        return Free;
    const QByteArray start = file.read(5);
    return start.isEmpty() || start == "%PDF-" ? Free : NotPdf;
}
