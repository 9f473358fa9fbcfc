#pragma once

#include <QWidget>

class QPlainTextEdit;
class TButton;

// The technical-support window: the support text and a Close button.
// Its contents are built by the setup supporter; the fields are filled there.
class TTechForm : public QWidget
{
    Q_OBJECT

public:
    explicit TTechForm(QWidget *owner);

    QPlainTextEdit *TechMemo = nullptr;
    TButton *CloseButton = nullptr;
};
