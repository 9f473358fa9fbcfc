/*
 * Reads and writes the settings text, checking it against a schema of options. Write emits the
 * format and card lines, then one "title = item" line per option, plus a "title jumper = drawing"
 * line only when the chosen drawing is not the item's first. Read first refuses whole files of the
 * wrong kind: oversized, UTF-16, PDF or blank. It then checks each line for control bytes and
 * valid UTF-8, requires the format line first and allows at most one card line and each option key
 * once. After the last line it requires an item for every option and fills missing drawings from
 * DrawingOfItem. ReadFile opens the path without blocking, checks that it is a regular file within
 * MaxSize, and hands the bytes to Read.
 */
#include "TSettingsFile.h"

#include <QFile>
#include <QHash>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "NameEncoding.h"

namespace {

const QString FormatKey = QStringLiteral("format");
const QString CardKey = QStringLiteral("card");
const QString JumperSuffix = QStringLiteral(" jumper");

TSettingsFile::Result failure(int line, const QString &text)
{
    TSettingsFile::Result result;
    result.Line = line;
    result.Error = line > 0 ? QStringLiteral("Line %1: %2").arg(line).arg(text) : text;
    return result;
}

TSettingsFile::Result tooLarge()
{
    // MaxSize of 64 * 1024 shows here as "64 KB".
    return failure(0, QStringLiteral("The file is larger than %1 KB, too large for a "
                                     "settings file.").arg(TSettingsFile::MaxSize / 1024));
}

QString quoted(const QString &text)
{
    // Long or strange keys are shown in part: the message stays one line.
    QString shown = text.left(60);
    // A 100-character key shows its first 60 characters and an ellipsis; a key of 60 or fewer is
    // shown whole.
    if (shown.size() < text.size())
        shown += QChar(0x2026);
    return QLatin1Char('"') + shown + QLatin1Char('"');
}

bool isText(const QByteArray &line)
{
    for (const char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        // Tab is the only control byte allowed; a trailing carriage return is chopped before this
        // check, so a CR left inside a line fails it, while bytes from 0x80 up pass and are left
        // to the UTF-8 check.
        if ((byte < 0x20 && c != '\t') || byte == 0x7f)
            return false;
    }
    return true;
}

// ASCII text saved as UTF-16 without a byte order mark: a NUL byte beside
// every character, all on the same side.
bool isUtf16WithoutMark(const QByteArray &bytes)
{
    // Only the first 64 bytes, 32 two-byte units, are looked at; with fewer than two units, as in
    // a 3-byte file, the bytes are never taken for UTF-16.
    const qsizetype units = std::min<qsizetype>(bytes.size(), 64) / 2;
    if (units < 2)
        return false;
    const auto nulOnSide = [&](qsizetype side) {
        for (qsizetype i = 0; i < units; ++i) {
            // Side 0 wants every even byte NUL and every odd byte non-NUL, side 1 the reverse; a
            // single unit that breaks the pattern rules that side out.
            if (bytes.at(2 * i + side) != 0 || bytes.at(2 * i + 1 - side) == 0)
                return false;
        }
        return true;
    };
    return nulOnSide(0) || nulOnSide(1);
}

} // namespace

int TSettingsFile::DrawingOfItem(const Option &option, int item)
{
    // indexOf gives the first drawing that stands for the item, or -1 when none does, which Read
    // reports as an item with no drawing.
    return int(option.DrawingItems.indexOf(item));
}

QByteArray TSettingsFile::Write(const Schema &schema, const QList<Choice> &choices)
{
    QString text = QStringLiteral("# Jumper settings of a %1 card, saved by Twinport Settings.\n"
                                  "# One \"option = value\" per line, each value as the option's\n"
                                  "# drop-down list names it.\n")
                       .arg(schema.Card);
    // The format line comes right after the comment header, because Read refuses any other key
    // before it.
    text += QStringLiteral("%1 = %2\n").arg(FormatKey).arg(Format);
    text += QStringLiteral("%1 = %2\n").arg(CardKey, schema.Card);
    for (qsizetype i = 0; i < schema.Options.size() && i < choices.size(); ++i) {
        const Option &option = schema.Options.at(i);
        const Choice &choice = choices.at(i);
        // Items.value gives an empty string when choice.Item is outside the item list.
        text += QStringLiteral("%1 = %2\n").arg(option.Title, option.Items.value(choice.Item));
        // When the jumper line is left out, Read puts back the item's first drawing, the same one
        // DrawingOfItem gives here.
        if (DrawingOfItem(option, choice.Item) != choice.Drawing)
            text += QStringLiteral("%1%2 = %3\n")
                        .arg(option.Title, JumperSuffix, option.Drawings.value(choice.Drawing));
    }
    return text.toUtf8();
}

TSettingsFile::Result TSettingsFile::Read(const QByteArray &bytes, const Schema &schema)
{
    // The size is checked before anything else, whether the bytes came from ReadFile or from
    // elsewhere.
    if (bytes.size() > MaxSize)
        return tooLarge();
    // Files of another kind are named for what they are, not by a first bad
    // line that says nothing to their owner.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")
        || isUtf16WithoutMark(bytes))
        return failure(0, QStringLiteral("The file is saved as UTF-16; save it as UTF-8."));
    if (bytes.startsWith("%PDF-"))
        return failure(0, QStringLiteral("The file is a PDF, not a settings file."));
    QByteArray data = bytes;
    // A leading UTF-8 byte order mark is dropped so that the first key can equal "format".
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    // A file of nothing but whitespace is reported as empty before any line is looked at.
    if (data.trimmed().isEmpty())
        return failure(0, QStringLiteral("The file is empty."));

    const qsizetype count = schema.Options.size();
    // itemLine and drawingLine hold, per option, the line that set it (0 while unset), used both
    // to catch a second setting and to name the line in later errors; items and drawings stay -1
    // until set.
    QList<int> itemLine(count, 0), drawingLine(count, 0);
    QList<int> items(count, -1), drawings(count, -1);
    bool formatSeen = false;
    bool cardSeen = false;
    int lineNumber = 0;
    int lastLine = 0;
    // Splitting on LF and chopping a CR below reads both LF and CRLF line ends; every line, blank
    // or comment too, counts toward lineNumber.
    for (QByteArray raw : data.split('\n')) {
        ++lineNumber;
        if (raw.endsWith('\r'))
            raw.chop(1);
        if (raw.size() > MaxLineLength)
            return failure(lineNumber, QStringLiteral("The line is longer than %1 bytes.")
                                           .arg(MaxLineLength));
        // Control bytes first: they tell a binary file from a text in
        // another encoding.
        if (!isText(raw))
            return failure(lineNumber, QStringLiteral("The line holds control characters; "
                                                      "the file is not a settings file."));
        // A new decoder for each line keeps a bad byte sequence from carrying into the next one,
        // so the error names the line that holds it.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = decoder.decode(raw);
        if (decoder.hasError())
            return failure(lineNumber, QStringLiteral("The line is not valid UTF-8 text."));
        const QString line = decoded.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char(';')))
            continue;
        // lastLine is the last line holding a setting, named when an option turns out to be
        // missing at the end.
        lastLine = lineNumber;
        // Only the first '=' splits the line, so a value may contain '=' itself.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            return failure(lineNumber, QStringLiteral("%1 is not of the form "
                                                      "\"option = value\".").arg(quoted(line)));
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();

        // Until the format line is seen, any other key, card included, is refused; blank and
        // comment lines before it are allowed.
        if (!formatSeen) {
            if (key != FormatKey)
                return failure(lineNumber, QStringLiteral("A settings file starts with "
                                                          "\"format = %1\".").arg(Format));
            // The value is compared as text, so "01" is refused although it reads as 1.
            if (value != QString::number(Format))
                return failure(lineNumber, QStringLiteral("The file is of format %1; this "
                                                          "program reads format %2.")
                                               .arg(quoted(value)).arg(Format));
            formatSeen = true;
            continue;
        }
        if (key == FormatKey)
            return failure(lineNumber, QStringLiteral("The format is given a second time."));
        if (key == CardKey) {
            if (cardSeen)
                return failure(lineNumber, QStringLiteral("The card is given a second time."));
            if (value != schema.Card)
                return failure(lineNumber, QStringLiteral("The settings are for the card %1, "
                                                          "not for the %2.")
                                               .arg(quoted(value), schema.Card));
            cardSeen = true;
            continue;
        }

        bool isDrawing = false;
        qsizetype index = -1;
        // Options are tried in schema order, and the first whose title matches the key, either
        // alone or followed by " jumper", wins.
        for (qsizetype i = 0; i < count && index < 0; ++i) {
            if (key == schema.Options.at(i).Title) {
                index = i;
            } else if (key.endsWith(JumperSuffix)
                       && key.chopped(JumperSuffix.size()) == schema.Options.at(i).Title) {
                index = i;
                isDrawing = true;
            }
        }
        if (index < 0)
            return failure(lineNumber, QStringLiteral("%1 is not an option of the %2.")
                                           .arg(quoted(key), schema.Card));
        const Option &option = schema.Options.at(index);
        // Item lines and jumper lines are counted apart, so each option may have one of each.
        QList<int> &seenOn = isDrawing ? drawingLine : itemLine;
        if (seenOn.at(index))
            return failure(lineNumber, QStringLiteral("%1 is set a second time (first on "
                                                      "line %2).")
                                           .arg(quoted(key)).arg(seenOn.at(index)));
        seenOn[index] = lineNumber;
        if (isDrawing) {
            // Names must match exactly, case included; the error lists every allowed name.
            drawings[index] = int(option.Drawings.indexOf(value));
            if (drawings.at(index) < 0)
                return failure(lineNumber, QStringLiteral("%1 is not a drawing of %2 (%3).")
                                               .arg(quoted(value), option.Title,
                                                    option.Drawings.join(QStringLiteral(", "))));
        } else {
            items[index] = int(option.Items.indexOf(value));
            if (items.at(index) < 0)
                return failure(lineNumber, QStringLiteral("%1 is not a value of %2 (%3).")
                                               .arg(quoted(value), option.Title,
                                                    option.Items.join(QStringLiteral(", "))));
        }
    }

    // Reaching here without a format line means every line was blank or a comment.
    if (!formatSeen)
        return failure(0, QStringLiteral("The file holds no settings."));
    if (!cardSeen)
        return failure(0, QStringLiteral("The file does not say which card it is for."));
    Result result;
    for (qsizetype i = 0; i < count; ++i) {
        const Option &option = schema.Options.at(i);
        if (items.at(i) < 0)
            return failure(0, QStringLiteral("The file ends after line %1 without setting %2.")
                                  .arg(lastLine).arg(option.Title));
        // A missing jumper line takes the item's first drawing; a given one must stand for the
        // chosen item, and a mismatch names the jumper line.
        int drawing = drawings.at(i);
        if (drawing < 0) {
            drawing = DrawingOfItem(option, items.at(i));
        } else if (option.DrawingItems.value(drawing, -1) != items.at(i)) {
            return failure(drawingLine.at(i), QStringLiteral("The jumper drawing %1 does not "
                                                             "stand for %2 %3.")
                                                  .arg(quoted(option.Drawings.at(drawing)),
                                                       option.Title,
                                                       option.Items.value(items.at(i))));
        }
        // Still -1 only when no drawing of the option stands for the chosen item.
        if (drawing < 0)
            return failure(itemLine.at(i), QStringLiteral("%1 %2 has no drawing.")
                                               .arg(option.Title, option.Items.value(items.at(i))));
        // Choices are appended in schema order, and Ok is set only once every option has passed;
        // every failure returns a fresh Result with no choices.
        result.Choices << Choice{items.at(i), drawing};
    }
    result.Ok = true;
    return result;
}

TSettingsFile::Result TSettingsFile::ReadFile(const QString &fileName, const Schema &schema)
{
    // Opened without blocking and looked at as opened: a pipe would wait for
    // a writer, and a link could be changed between a look and the opening.
    const int fd = ::open(QFile::encodeName(fileName).constData(),
                          O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // errno is saved at once, before the later calls can change it.
        const int error = errno;
        // Qt's dialog shows such a name with a replacement character, which
        // names no file: the user would read "No such file or directory".
        if (error == ENOENT && NamesFileNotInUtf8(fileName))
            return failure(0, QStringLiteral("The file's name is not valid UTF-8; rename the "
                                             "file to open it."));
        return failure(0, qt_error_string(error) + QLatin1Char('.'));
    }
    QFile file;
    // AutoCloseHandle hands fd to QFile, so each later return closes it with the file; only a
    // failed open has to close it by hand.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return failure(0, file.errorString() + QLatin1Char('.'));
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return failure(0, qt_error_string(errno) + QLatin1Char('.'));
    if (S_ISDIR(status.st_mode))
        return failure(0, QStringLiteral("This is a folder, not a settings file."));
    // Sockets, devices and pipes are refused here; opening without blocking let them get this far
    // without waiting.
    if (!S_ISREG(status.st_mode))
        return failure(0, QStringLiteral("Not a regular file."));
    // Read at most one byte beyond the limit, never the whole of a huge file.
    if (file.size() > MaxSize)
        return tooLarge();
    // Asking for MaxSize + 1 bytes lets Read's own size check catch a file that grew after
    // file.size() was taken.
    const QByteArray bytes = file.read(MaxSize + 1);
    if (file.error() != QFileDevice::NoError)
        return failure(0, file.errorString() + QLatin1Char('.'));
    return Read(bytes, schema);
}
