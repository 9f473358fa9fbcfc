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
    // The three support windows publish the same fields, but this one never
    // fills CloseButton: Enter and Esc press Start, and the frame's close
    // box hides the window, so it has no Close button of its own.
    TButton *CloseButton = nullptr;
    TButton *StartButton = nullptr;

    // Hides the window and sends WM_STARTTOUR to the first picture panel
    // among the main window's direct children.
    void StartButtonClick(QObject *Sender);

protected:
    void showEvent(QShowEvent *event) override;
};
