#include "TRichEdit.h"

#include "RtfReader.h"

TRichEdit::TRichEdit(QWidget *parent)
    : QTextEdit(parent)
{
    setReadOnly(true);
    setUndoRedoEnabled(false);
}

void TRichEdit::LoadFromStream(const QByteArray &rtf)
{
    RtfReader::read(rtf, document());
    // Start at the top, as a freshly loaded rich edit does.
    moveCursor(QTextCursor::Start);
}
