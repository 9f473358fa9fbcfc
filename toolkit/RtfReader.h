#pragma once

#include <QByteArray>

class QTextDocument;

// Turns Rich Text Format into a QTextDocument, the way a rich edit loads it:
// font and colour tables, character formats (font, size, bold, italic,
// underline, colour), paragraphs, the special-character control words,
// \'hh escapes through the document's code page and \uN with its fallback.
// Destinations it cannot show (document info, style sheet, pictures,
// headers, anything marked \*) are skipped.
//
// Data that does not start with "{\rtf" is shown as plain text. Malformed
// RTF gives whatever could be read up to the fault; the reader never throws,
// its memory stays proportional to the input and nesting is capped.
class RtfReader
{
public:
    // Groups nested deeper than this share the state of the deepest one.
    static constexpr int MaxDepth = 1024;

    // Replaces the whole contents of document with the text of data; a null
    // document is left alone.
    static void read(const QByteArray &data, QTextDocument *document);

    // Whether data would be read as RTF rather than as plain text.
    static bool isRtf(const QByteArray &data);
};
