// Feeds arbitrary bytes to the RTF reader. Besides the sanitizers' findings,
// a document holding a NUL or broken UTF-16, or more paragraphs than input
// bytes, counts as a crash.

#include <QByteArray>
#include <QGuiApplication>
#include <QTextBlock>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "RtfReader.h"

namespace {

bool brokenText(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isNull())
            return true;
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Documents measure text through the font machinery, which wants a
    // GUI application; the offscreen platform needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray rtf = QByteArray::fromRawData(reinterpret_cast<const char *>(data),
                                                   qsizetype(size));
    QTextDocument doc;
    RtfReader::read(rtf, &doc);
    if (doc.blockCount() > qsizetype(size) + 1)
        std::abort();
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (brokenText(b.text()))
            std::abort();
    }
    return 0;
}
