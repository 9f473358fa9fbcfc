#include <QCryptographicHash>
#include <QTemporaryDir>
#include <QtTest>

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "FileSizeLimit.h"
#include "FileWriter.h"

// From the seam linked into this test (fixtures/renamefault).
extern "C" int renameFaultApplied;
extern "C" int renameFaultFolderSyncs;

namespace {

constexpr uid_t Nobody = 65534;
const QByteArray Earlier("an earlier sheet");
const char *const Attribute = "user.origin";

// What a name in the scratch folder is, as far as a write could change it.
struct Entry
{
    QString type;
    mode_t mode = 0;
    uid_t owner = 0;
    gid_t group = 0;
    QString linkTarget;
    QString content;
    QString attribute;

    QString toString() const
    {
        QString text = QStringLiteral("%1 mode %2 owner %3:%4")
                           .arg(type)
                           .arg(uint(mode), 4, 8, QLatin1Char('0'))
                           .arg(owner)
                           .arg(group);
        if (!linkTarget.isEmpty())
            text += QStringLiteral(" to ") + linkTarget;
        if (!content.isEmpty())
            text += QStringLiteral(" holding ") + content;
        if (!attribute.isEmpty())
            text += QStringLiteral(" with ") + attribute;
        return text;
    }
};

QString contentOf(const QByteArray &bytes)
{
    if (bytes.size() <= 32)
        return QLatin1Char('"') + QString::fromLatin1(bytes) + QLatin1Char('"');
    return QStringLiteral("%1 bytes %2")
        .arg(bytes.size())
        .arg(QString::fromLatin1(
            QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().left(12)));
}

Entry describe(const QByteArray &path)
{
    Entry entry;
    struct stat status {};
    if (::lstat(path.constData(), &status) != 0) {
        entry.type = QStringLiteral("absent");
        return entry;
    }
    entry.type = S_ISREG(status.st_mode)    ? QStringLiteral("file")
                 : S_ISDIR(status.st_mode)  ? QStringLiteral("folder")
                 : S_ISFIFO(status.st_mode) ? QStringLiteral("pipe")
                 : S_ISCHR(status.st_mode)  ? QStringLiteral("device")
                 : S_ISLNK(status.st_mode)  ? QStringLiteral("link")
                                            : QStringLiteral("other");
    entry.mode = status.st_mode & 07777;
    entry.owner = status.st_uid;
    entry.group = status.st_gid;
    if (S_ISLNK(status.st_mode)) {
        char target[PATH_MAX];
        const ssize_t length = ::readlink(path.constData(), target, sizeof target);
        entry.linkTarget = QString::fromLocal8Bit(target, length > 0 ? length : 0);
        return entry; // a link's mode and attributes mean nothing here
    }
    if (S_ISREG(status.st_mode)) {
        QFile file(QFile::decodeName(path));
        if (file.open(QIODevice::ReadOnly))
            entry.content = contentOf(file.readAll());
    }
    char value[256];
    const ssize_t length = ::lgetxattr(path.constData(), Attribute, value, sizeof value);
    if (length >= 0)
        entry.attribute = QString::fromLatin1(Attribute) + QLatin1Char('=')
                          + QString::fromLatin1(value, length);
    return entry;
}

// Every name in the folders a write may touch, hidden ones (a temporary file
// left behind) included.
QMap<QString, Entry> snapshot(const QString &root)
{
    QMap<QString, Entry> entries;
    for (const char *folder : {"out", "elsewhere"}) {
        const QByteArray path = QFile::encodeName(root) + '/' + folder;
        DIR *dir = ::opendir(path.constData());
        if (!dir)
            continue;
        while (const dirent *item = ::readdir(dir)) {
            const QByteArray name(item->d_name);
            if (name == "." || name == "..")
                continue;
            entries.insert(QLatin1String(folder) + QLatin1Char('/') + QFile::decodeName(name),
                           describe(path + '/' + name));
        }
        ::closedir(dir);
    }
    return entries;
}

QStringList lines(const QMap<QString, Entry> &entries)
{
    QStringList out;
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
        out << it.key() + QStringLiteral(": ") + it.value().toString();
    return out;
}

bool writeEarlier(const QString &path, mode_t mode)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(Earlier) != Earlier.size())
        return false;
    file.close();
    const QByteArray name = QFile::encodeName(path);
    // The attribute first: a read-only file takes none from its owner.
    return ::setxattr(name.constData(), Attribute, "kept", 4, 0) == 0
           && ::chmod(name.constData(), mode) == 0;
}

// Whether this process may set the immutable flag on the folder (and clear
// it again).
bool canSetImmutable(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    int flags = 0;
    bool can = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (can) {
        int immutable = flags | FS_IMMUTABLE_FL;
        can = ::ioctl(fd, FS_IOC_SETFLAGS, &immutable) == 0;
        if (can)
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    }
    if (fd >= 0)
        ::close(fd);
    return can;
}

// Gives the file to owner, with that user's group (for another user, the
// group of the same number, as for nobody).
bool chown(const QString &path, uid_t owner)
{
    const gid_t group = owner == geteuid() ? getegid() : gid_t(owner);
    return ::chown(QFile::encodeName(path).constData(), owner, group) == 0;
}

} // namespace

class tst_FileWriter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void writesOnlyOverRegularFiles_data();
    void writesOnlyOverRegularFiles();
    void nameNotInUtf8IsRefused();
};

void tst_FileWriter::initTestCase()
{
    // New files get 0666 less the umask: make that definite.
    ::umask(022);
}

// Whatever was at the name before a failed write is there afterwards, byte
// for byte and with its owner and mode, and nothing was created elsewhere;
// a write that succeeds changes only the content of the file it replaces.
void tst_FileWriter::writesOnlyOverRegularFiles_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<bool>("root");
    QTest::addColumn<bool>("asOwner");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("replaced");

    const QString none;
    QTest::newRow("no file yet") << "none" << false << false << none << none << "out/sheet.pdf";
    QTest::newRow("regular file") << "file" << false << false << none << none << "out/sheet.pdf";
    QTest::newRow("link to a regular file")
        << "link-to-file" << false << false << none << none << "elsewhere/real.pdf";
    QTest::newRow("dangling link")
        << "dangling-link" << false << false << none << "Link to a missing file" << none;
    QTest::newRow("pipe") << "pipe" << false << false << none << "Not a regular file" << none;
    QTest::newRow("link to a pipe")
        << "link-to-pipe" << false << false << none << "Not a regular file" << none;
    QTest::newRow("device") << "device" << true << false << none << "Not a regular file" << none;
    QTest::newRow("folder") << "folder" << false << false << none
                            << "This is a folder, not a file" << none;
    QTest::newRow("file of another user")
        << "other-user" << true << false << none << none << "out/sheet.pdf";
    QTest::newRow("read-only file, superuser")
        << "read-only" << true << false << none << none << "out/sheet.pdf";
    QTest::newRow("read-only file, its owner")
        << "read-only-own" << false << true << none << "Permission denied" << none;
    QTest::newRow("read-only folder")
        << "read-only-folder" << false << true << none << "Permission denied" << none;
    QTest::newRow("folder turns read-only before the rename")
        << "file-own" << false << true << "read-only" << "Permission denied" << none;
    QTest::newRow("folder turns immutable before the rename")
        << "file" << true << false << "immutable" << "Operation not permitted" << none;
    // The file-size limit stands in for a full disk: writes past it fail
    // as they do when the disk has no room left.
    QTest::newRow("disk full") << "file" << false << false << "full" << "File too large" << none;
    // The temporary file's name must fit where the target's only just fits.
    QTest::newRow("longest name") << "long-name" << false << false << none << none
                                  << "out/" + QString(NAME_MAX, QLatin1Char('s'));
    QTest::newRow("missing folder")
        << "missing" << false << false << none << "No such file or directory" << none;
}

void tst_FileWriter::writesOnlyOverRegularFiles()
{
    QFETCH(QString, setup);
    QFETCH(bool, root);
    QFETCH(bool, asOwner);
    // Rows that write as the owner of a file and folder write as another
    // user when run by the superuser, who would not be refused.
    const bool superuser = geteuid() == 0;
    const uid_t owner = superuser ? Nobody : geteuid();
    QFETCH(QString, fault);
    QFETCH(QString, error);
    QFETCH(QString, replaced);
    if (root && !superuser)
        QSKIP("Needs the superuser: to make device nodes, give files to others "
              "or set the immutable flag");

    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QString out = scratch.filePath("out");
    const QString elsewhere = scratch.filePath("elsewhere");
    QVERIFY(QDir().mkdir(out) && QDir().mkdir(elsewhere));
    // Another user must reach the folders.
    QVERIFY(::chmod(QFile::encodeName(scratch.path()).constData(), 0755) == 0);
    const QString target = setup == "missing"     ? scratch.filePath("gone/sheet.pdf")
                           : setup == "long-name" ? scratch.filePath(replaced)
                                                  : scratch.filePath("out/sheet.pdf");
    const QByteArray targetName = QFile::encodeName(target);
    const QByteArray pipe = QFile::encodeName(elsewhere + "/pipe");

    if (setup == "file" || setup == "other-user" || setup == "read-only"
        || setup == "read-only-own" || setup == "file-own" || setup == "read-only-folder") {
        const mode_t mode = setup.startsWith("read-only") ? 0444 : 0640;
        QVERIFY(writeEarlier(target, mode));
        if (setup != "file" && setup != "read-only")
            QVERIFY(chown(target, setup == "other-user" ? Nobody : owner));
        // The folder is the owner's to write in: only the file refuses.
        if (setup.endsWith("-own"))
            QVERIFY(chown(out, owner));
        if (setup == "read-only-folder")
            QVERIFY(chown(out, owner) && ::chmod(QFile::encodeName(out).constData(), 0555) == 0);
    } else if (setup == "link-to-file") {
        QVERIFY(writeEarlier(elsewhere + "/real.pdf", 0600));
        QVERIFY(::symlink("../elsewhere/real.pdf", targetName.constData()) == 0);
    } else if (setup == "dangling-link") {
        QVERIFY(::symlink("../elsewhere/missing.pdf", targetName.constData()) == 0);
    } else if (setup == "pipe") {
        QVERIFY(::mkfifo(targetName.constData(), 0644) == 0);
    } else if (setup == "link-to-pipe") {
        QVERIFY(::mkfifo(pipe.constData(), 0644) == 0);
        QVERIFY(::symlink("../elsewhere/pipe", targetName.constData()) == 0);
    } else if (setup == "device") {
        // The same device as /dev/null, under the chosen name.
        if (::mknod(targetName.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            QSKIP("This system does not let even the superuser make device nodes here");
    } else if (setup == "folder") {
        QVERIFY(QDir().mkdir(target));
    }
    if (fault == "immutable" && !canSetImmutable(elsewhere))
        QSKIP("This system does not let the superuser set the immutable flag "
              "(CAP_LINUX_IMMUTABLE)");
    const QMap<QString, Entry> before = snapshot(scratch.path());
    // Writable again at the end, so that the scratch folder can go.
    const auto writable = qScopeGuard([&] { ::chmod(QFile::encodeName(out).constData(), 0755); });

    // Larger than the file-size limit of the full disk.
    const QByteArray bytes(16384, 'n');
    QString reason;
    renameFaultFolderSyncs = 0;
    bool saved = false;
    if (fault == "full") {
        const FileSizeLimit full(4096);
        QVERIFY(full.isSet());
        saved = WriteFileSafely(target, bytes, reason);
    } else {
        if (!fault.isEmpty())
            qputenv("RENAME_FAULT", fault.toLatin1());
        if (asOwner && superuser)
            QVERIFY(seteuid(owner) == 0);
        saved = WriteFileSafely(target, bytes, reason);
        if (asOwner && superuser)
            QVERIFY(seteuid(0) == 0);
        qunsetenv("RENAME_FAULT");
        if (!fault.isEmpty())
            QVERIFY2(renameFaultApplied, "the writer renamed nothing into the folder");
    }

    QCOMPARE(reason, error);
    QCOMPARE(saved, error.isEmpty());
    QMap<QString, Entry> expected = before;
    if (saved) {
        Entry &written = expected[replaced];
        if (written.type.isEmpty()) {
            written.type = QStringLiteral("file");
            written.mode = 0644;
            written.owner = geteuid();
            written.group = getegid();
        }
        written.content = contentOf(bytes);
    }
    QCOMPARE(lines(snapshot(scratch.path())), lines(expected));
    // The new name is on the disk, not only the file's content.
    if (saved)
        QVERIFY(renameFaultFolderSyncs > 0);
    if (setup == "missing")
        QVERIFY(!QFileInfo::exists(scratch.filePath("gone")));
}

// Qt shows such a name with a replacement character; chosen in a dialog
// and written as shown, it made a second file beside the one chosen.
void tst_FileWriter::nameNotInUtf8IsRefused()
{
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QByteArray folder = QFile::encodeName(scratch.path());
    const QByteArray raw = folder + "/sheet\xFF.pdf";
    const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT, 0644);
    QVERIFY(fd >= 0);
    QVERIFY(::write(fd, Earlier.constData(), size_t(Earlier.size())) == Earlier.size());
    ::close(fd);
    const QString shown = QFile::decodeName(raw);
    QCOMPARE(shown, scratch.filePath(QStringLiteral("sheet\uFFFD.pdf")));
    const QString reason = QStringLiteral("The file's name is not valid UTF-8; rename the file, "
                                          "or choose another name");
    QCOMPARE(RefusedTarget(shown), reason);
    QString error;
    QVERIFY(!WriteFileSafely(shown, "new", error));
    QCOMPARE(error, reason);
    QStringList names;
    DIR *dir = ::opendir(folder.constData());
    QVERIFY(dir);
    while (const dirent *item = ::readdir(dir))
        names << QString::fromLatin1(QByteArray(item->d_name).toHex());
    ::closedir(dir);
    names.sort();
    QCOMPARE(names, (QStringList{"2e", "2e2e", QByteArray("sheet\xFF.pdf").toHex()}));
    char kept[64];
    const int earlier = ::open(raw.constData(), O_RDONLY);
    QVERIFY(earlier >= 0);
    const ssize_t length = ::read(earlier, kept, sizeof kept);
    ::close(earlier);
    QCOMPARE(QByteArray(kept, qsizetype(std::max<ssize_t>(length, 0))), Earlier);

    // A name that holds the replacement character itself is a name like any.
    QVERIFY2(WriteFileSafely(scratch.filePath(QStringLiteral("new\uFFFD.pdf")), "new", error),
             qPrintable(error));
}

QTEST_GUILESS_MAIN(tst_FileWriter)
#include "tst_filewriter.moc"
