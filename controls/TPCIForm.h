#pragma once

#include <QWidget>

class QPlainTextEdit;
class TButton;

// The installed-cards window: one line per card the driver reports, and a
// Close button.
// Its contents are built by the setup supporter; the fields are filled there.
class TPCIForm : public QWidget
{
    Q_OBJECT

public:
    explicit TPCIForm(QWidget *owner);

    QPlainTextEdit *PCIMemo = nullptr;
    TButton *CloseButton = nullptr;
};
