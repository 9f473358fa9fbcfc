#pragma once

#include <QMainWindow>

class TBoardImage;
class TMainMenu;
class TMenuItem;

// The main window of the jumper guide. Its components live on the central
// widget, which is the form's client area; each is reachable through the
// field named after it.
class TMainForm : public QMainWindow
{
    Q_OBJECT

public:
    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;

    TMainMenu *MainMenu1 = nullptr;
    TMenuItem *File1 = nullptr;
    TMenuItem *Help1 = nullptr;
    TMenuItem *Howtousethisprogram1 = nullptr;
    TMenuItem *Exit2 = nullptr;
    TMenuItem *TechnicalSupport1 = nullptr;
    TBoardImage *BoardImage1 = nullptr;

    void Exit2Click(QObject *Sender);

    // The photograph as stored in the program's resources (JPEG data).
    static QByteArray photographData();
    // Shows the photograph on the panel. Data that cannot be decoded leaves
    // the panel empty and is reported once, in a message box after the
    // event loop has started; returns whether the picture was shown.
    static bool showPhotograph(TBoardImage *board, const QByteArray &data);

private:
    // Builds the components of the window's definition, in definition
    // order; the order is also their stacking and paint order.
    void createComponents();
};
