/*
 * Tells whether a name Qt shows stands for a file whose bytes on disk are not valid UTF-8.
 */
#include "NameEncoding.h"

#include <QFile>
#include <QFileInfo>
#include <QString>

#include <dirent.h>
#include <sys/stat.h>

bool NamesFileNotInUtf8(const QString &fileName)
{
    // Without a replacement character the name cannot have come from undecodable bytes.
    if (!fileName.contains(QChar::ReplacementCharacter))
        return false;
    struct stat status {};
    if (::lstat(QFile::encodeName(fileName).constData(), &status) == 0)
        return false;
    const QFileInfo info(fileName);
    DIR *folder = ::opendir(QFile::encodeName(info.absolutePath()).constData());
    if (!folder)
        return false;
    const QString name = info.fileName();
    bool found = false;
    while (const dirent *entry = ::readdir(folder)) {
        const QByteArray bytes(entry->d_name);
        // An entry that decodes to the shown name but whose bytes differ from re-encoding that
        // name is the file meant.
        if (QFile::decodeName(bytes) == name && QFile::encodeName(name) != bytes) {
            found = true;
            break;
        }
    }
    ::closedir(folder);
    return found;
}
