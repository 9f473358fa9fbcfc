// Feeds arbitrary bytes to the settings file reader, with the guide's own
// options as the schema, as a text and as a file. Besides the sanitizers'
// findings, any of these counts as a crash: a refusal without a sentence or
// with a line beyond the input, an acceptance with a choice outside the
// schema or a drawing that does not stand for its item, an accepted file
// whose choices, written out and read again, come back different, and a
// file that reads otherwise than its text.

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "TSettingsFile.h"

namespace {

TSettingsFile::Schema guideSchema()
{
    const QStringList termination{QStringLiteral("Termination on"),
                                  QStringLiteral("Termination off")};
    const QStringList fitted{QStringLiteral("Fitted"), QStringLiteral("Open")};
    TSettingsFile::Schema schema;
    schema.Card = QStringLiteral("TWINPORT-2");
    schema.Options = {
        {QStringLiteral("Communication Protocol"), {QStringLiteral("RS-485"), QStringLiteral("RS-422")},
         {QStringLiteral("RS485 fitted"), QStringLiteral("RS422 fitted")}, {0, 1}},
        {QStringLiteral("Output Termination"), termination, fitted, {0, 1}},
        {QStringLiteral("Input Termination"), termination, fitted, {0, 1}},
        {QStringLiteral("Clock Rate"), {QStringLiteral("X1"), QStringLiteral("X4")},
         {QStringLiteral("X1"), QStringLiteral("X4"), QStringLiteral("No cap fitted")}, {0, 1, 0}},
    };
    return schema;
}

// The bytes read back through the file-level reader, from a file of their
// own: its size limit and its reading, not only the text's.
TSettingsFile::Result readAsFile(const QByteArray &text, const TSettingsFile::Schema &schema)
{
    static const QTemporaryDir folder;
    const QString name = folder.filePath(QStringLiteral("input.twinport"));
    QFile file(name);
    if (!folder.isValid() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(text) != text.size())
        std::abort();
    file.close();
    return TSettingsFile::ReadFile(name, schema);
}

bool sameResult(const TSettingsFile::Result &a, const TSettingsFile::Result &b)
{
    return a.Ok == b.Ok && a.Line == b.Line && a.Error == b.Error && a.Choices == b.Choices;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const TSettingsFile::Schema schema = guideSchema();
    const QByteArray text(reinterpret_cast<const char *>(data), qsizetype(size));
    const TSettingsFile::Result result = TSettingsFile::Read(text, schema);
    if (!sameResult(readAsFile(text, schema), result))
        std::abort();
    if (!result.Ok) {
        if (result.Error.isEmpty() || result.Line < 0 || result.Line > text.count('\n') + 1)
            std::abort();
        return 0;
    }
    if (result.Choices.size() != schema.Options.size())
        std::abort();
    for (qsizetype i = 0; i < result.Choices.size(); ++i) {
        const TSettingsFile::Option &option = schema.Options.at(i);
        const TSettingsFile::Choice &choice = result.Choices.at(i);
        if (choice.Item < 0 || choice.Item >= option.Items.size() || choice.Drawing < 0
            || choice.Drawing >= option.Drawings.size()
            || option.DrawingItems.at(choice.Drawing) != choice.Item)
            std::abort();
    }
    const TSettingsFile::Result again =
        TSettingsFile::Read(TSettingsFile::Write(schema, result.Choices), schema);
    if (!again.Ok || again.Choices != result.Choices)
        std::abort();
    return 0;
}
