#include "FileWriter.h"

#include <QByteArray>
#include <QSaveFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <unistd.h>

bool WriteFileSafely(const QString &fileName, const QByteArray &bytes, QString &error)
{
    // Written beside the target and renamed over it only when complete
    // and on the disk: a full disk may only show when the data reaches it.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    if (file.write(bytes) != bytes.size() || !file.flush() || ::fsync(file.handle()) != 0) {
        error = file.error() != QFileDevice::NoError ? file.errorString()
                                                      : QString::fromLocal8Bit(strerror(errno));
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}
