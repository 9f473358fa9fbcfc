#pragma once

#include <QWidget>

class QLabel;
class TButton;
class TRichEdit;

// The instructions window: a rich-text guide to the coloured circles and a
// Start button that begins the guided tour. Its contents are built by the
// setup supporter; the fields are filled there. It centres itself over the
// main window each time it is shown.
class THelpForm : public QWidget
{
    Q_OBJECT

public:
    explicit THelpForm(QWidget *owner);

    TRichEdit *HelpRich = nullptr;
    QLabel *HelpLabel = nullptr;
    TButton *CloseButton = nullptr; // never filled: this window has no Close button
    TButton *StartButton = nullptr;

    // Hides the window and sends WM_STARTTOUR to the first picture panel
    // among the main window's direct children.
    void StartButtonClick(QObject *Sender);

protected:
    void showEvent(QShowEvent *event) override;
};
