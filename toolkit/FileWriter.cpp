#include "FileWriter.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QString>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <tuple>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "NameEncoding.h"

namespace {

QString reasonOf(int errorNumber)
{
    return qt_error_string(errorNumber);
}

QString linkToNothing()
{
    return QStringLiteral("Link to a missing file");
}

// In the program's own words, as reading says it, not the system's
// "Is a directory".
QString folderNamed()
{
    return QStringLiteral("This is a folder, not a file");
}

QString nameNotInUtf8()
{
    return QStringLiteral("The file's name is not valid UTF-8; rename the file, or choose "
                          "another name");
}

QString notRegular()
{
    return QStringLiteral("Not a regular file");
}

// A file descriptor closed when it goes out of scope.
class Descriptor
{
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    // Closes now and says whether the last of the data went through: some
    // file systems (network ones) only report a failed write here.
    bool close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

// The folder and the name within it that a write to path replaces. A link
// is followed to the file it leads to, so that the link stays a link and the
// file is replaced in its own folder, where the rename stays on one file
// system. Returns false with error set when the name cannot be written.
bool resolveTarget(const QByteArray &path, QByteArray &folder, QByteArray &name,
                   QString &error)
{
    QByteArray target = path;
    struct stat status {};
    if (::lstat(path.constData(), &status) == 0 && S_ISLNK(status.st_mode)) {
        if (::stat(path.constData(), &status) != 0) {
            error = errno == ENOENT ? linkToNothing() : reasonOf(errno);
            return false;
        }
        char resolved[PATH_MAX];
        if (!::realpath(path.constData(), resolved)) {
            error = reasonOf(errno);
            return false;
        }
        target = resolved;
    }
    const qsizetype slash = target.lastIndexOf('/');
    folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : target.left(slash);
    name = target.mid(slash + 1);
    if (name.isEmpty() || name == "." || name == "..") {
        error = folderNamed();
        return false;
    }
    return true;
}

// Refuses anything at the name but a regular file this process could write
// into. Sets exists to whether there is one; status holds its details.
bool checkExisting(int folder, const QByteArray &name, struct stat &status, bool &exists,
                   QString &error)
{
    exists = ::fstatat(folder, name.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0;
    if (!exists) {
        if (errno == ENOENT)
            return true;
        error = reasonOf(errno);
        return false;
    }
    if (S_ISDIR(status.st_mode)) {
        error = folderNamed();
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        error = notRegular();
        return false;
    }
    if (::faccessat(folder, name.constData(), W_OK, AT_EACCESS) != 0) {
        error = reasonOf(errno);
        return false;
    }
    return true;
}

// Creates the temporary file beside the target, hidden and named after it.
// One that is to take a replaced file's permissions is readable by nobody
// else until it has them.
int createTemporary(int folder, const QByteArray &name, mode_t mode, QByteArray &temporary)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Shortened so that it fits where the target's name only just fits.
        temporary = '.' + name.left(NAME_MAX - 16) + '.'
                    + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        const int fd = ::openat(folder, temporary.constData(),
                                O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool writeAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

// Extended attributes that writing into a file would not keep either.
bool droppedOnWrite(const char *attribute)
{
    return qstrcmp(attribute, "security.capability") == 0;
}

// Copies the extended attributes of the file at path onto fd. Attributes
// this process may not set, or the file system cannot hold, are left out as
// an owner that cannot be kept is; any other failure (a full disk) fails.
bool copyAttributes(const QByteArray &path, int fd)
{
    ssize_t size = ::llistxattr(path.constData(), nullptr, 0);
    if (size <= 0)
        return true; // none, or none that can be read
    QByteArray names(size, '\0');
    size = ::llistxattr(path.constData(), names.data(), size_t(names.size()));
    if (size <= 0)
        return true;
    names.truncate(size);
    for (const QByteArray &attribute : names.split('\0')) {
        if (attribute.isEmpty() || droppedOnWrite(attribute.constData()))
            continue;
        const ssize_t length = ::lgetxattr(path.constData(), attribute.constData(), nullptr, 0);
        if (length < 0)
            continue;
        QByteArray value(length, '\0');
        const ssize_t read = ::lgetxattr(path.constData(), attribute.constData(), value.data(),
                                         size_t(value.size()));
        if (read < 0)
            continue;
        if (::fsetxattr(fd, attribute.constData(), value.constData(), size_t(read), 0) != 0
            && errno != EPERM && errno != EACCES && errno != ENOTSUP && errno != EINVAL)
            return false;
    }
    return true;
}

// Gives the temporary file the replaced file's owner, group, permission
// bits and extended attributes, as far as this process may set them. The
// owner comes first: changing it clears the set-ID bits.
bool copyMetadata(int fd, const struct stat &status, const QByteArray &path)
{
    bool ownerKept = ::fchown(fd, status.st_uid, status.st_gid) == 0;
    // Else the group alone where it may be set; where not, the file keeps
    // this process's group.
    if (!ownerKept)
        std::ignore = ::fchown(fd, uid_t(-1), status.st_gid);
    // Set-ID bits on a file of this process's own would grant its rights.
    const mode_t mode = status.st_mode & (ownerKept ? 07777 : 0777);
    if (::fchmod(fd, mode) != 0)
        return false;
    return copyAttributes(path, fd);
}

// Renames the finished file over the target. Where there was no file, the
// rename does not replace one that appeared meanwhile: it never had the
// replace question.
int renameOver(int folder, const QByteArray &temporary, const QByteArray &name, bool exists)
{
    if (!exists) {
        const int result = ::renameat2(folder, temporary.constData(), folder, name.constData(),
                                       RENAME_NOREPLACE);
        if (result == 0 || (errno != EINVAL && errno != ENOSYS))
            return result;
    }
    return ::renameat(folder, temporary.constData(), folder, name.constData());
}

} // namespace

bool WriteFileSafely(const QString &fileName, const QByteArray &bytes, QString &error)
{
    if (fileName.isEmpty()) {
        error = reasonOf(ENOENT);
        return false;
    }
    // Written as given, the name would make a new file beside the one chosen.
    if (NamesFileNotInUtf8(fileName)) {
        error = nameNotInUtf8();
        return false;
    }
    QByteArray folderPath;
    QByteArray name;
    if (!resolveTarget(QFile::encodeName(fileName), folderPath, name, error))
        return false;
    const Descriptor folder(::open(folderPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0) {
        error = reasonOf(errno);
        return false;
    }
    struct stat existing {};
    bool exists = false;
    if (!checkExisting(folder.get(), name, existing, exists, error))
        return false;

    QByteArray temporary;
    Descriptor file(createTemporary(folder.get(), name, exists ? 0600 : 0666, temporary));
    if (file.get() < 0) {
        error = reasonOf(errno);
        return false;
    }
    // Every failure from here on removes the temporary file, keeping the
    // reason of the step that failed.
    const auto refuse = [&](const QString &reason) {
        file.reset();
        ::unlinkat(folder.get(), temporary.constData(), 0);
        error = reason;
        return false;
    };
    const auto fail = [&](int errorNumber) { return refuse(reasonOf(errorNumber)); };
    if (!writeAll(file.get(), bytes))
        return fail(errno);
    if (exists && !copyMetadata(file.get(), existing, folderPath + '/' + name))
        return fail(errno);
    if (::fsync(file.get()) != 0 || !file.close())
        return fail(errno);
    // What was checked before writing is what gets replaced: a pipe or a
    // link put in the file's place meanwhile is not.
    struct stat now {};
    if (exists
        && (::fstatat(folder.get(), name.constData(), &now, AT_SYMLINK_NOFOLLOW) != 0
            || now.st_dev != existing.st_dev || now.st_ino != existing.st_ino))
        return refuse(QStringLiteral("The file was replaced by another while being written"));
    if (renameOver(folder.get(), temporary, name, exists) != 0)
        return fail(errno);
    // The new entry in the folder reaches the disk too. The file is in place
    // by now; a file system that cannot sync folders says EINVAL.
    if (::fsync(folder.get()) != 0 && errno != EINVAL) {
        error = reasonOf(errno);
        return false;
    }
    return true;
}

QString RefusedTarget(const QString &fileName)
{
    const QByteArray path = QFile::encodeName(fileName);
    struct stat status {};
    if (::lstat(path.constData(), &status) != 0)
        return NamesFileNotInUtf8(fileName) ? nameNotInUtf8() : QString();
    if (S_ISLNK(status.st_mode) && ::stat(path.constData(), &status) != 0)
        return errno == ENOENT ? linkToNothing() : QString();
    if (S_ISDIR(status.st_mode))
        return folderNamed();
    return S_ISREG(status.st_mode) ? QString() : notRegular();
}

QString DefaultSaveFolder()
{
    const auto usable = [](const QString &folder) {
        return !folder.isEmpty() && QDir::isAbsolutePath(folder) && QFileInfo(folder).isDir()
               && ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
    };
    const QString home = QFile::decodeName(qgetenv("HOME"));
    const bool homeNamed = usable(home);
    if (homeNamed) {
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (usable(documents))
            return documents;
        return home;
    }
    return QDir::currentPath();
}
