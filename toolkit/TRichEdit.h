#pragma once

#include <QTextEdit>

// A read-only rich-text view whose contents are loaded from RTF, as a rich
// edit's Lines.LoadFromStream does; data that is not RTF shows as plain text.
class TRichEdit : public QTextEdit
{
    Q_OBJECT

public:
    explicit TRichEdit(QWidget *parent = nullptr);

    // Replaces the contents with the document read from rtf.
    void LoadFromStream(const QByteArray &rtf);

    QString plainText() const { return toPlainText(); }
};
