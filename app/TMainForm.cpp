#include "TMainForm.h"

#include <QFile>
#include <QMenuBar>
#include <QTimer>

#include "Exceptions.h"
#include "TApplication.h"
#include "TBoardImage.h"
#include "TColor.h"
#include "TMainMenu.h"
#include "TMenuItem.h"
#include "TPicture.h"

static void initPhotoResource()
{
    // The resource lives in a static library: make sure the linker keeps it.
    Q_INIT_RESOURCE(photo);
}

TMainForm::TMainForm(QWidget *parent)
    : QMainWindow(parent)
{
    initPhotoResource();
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Setup"));
    // Designed bounds; the window is shown maximised, which takes precedence.
    move(317, 177);
    resize(831, 645);

    QFont formFont(QStringLiteral("MS Sans Serif"));
    formFont.setPixelSize(11);
    setFont(formFont);

    // The client area carries the form's white colour; the menu bar keeps
    // the platform's look.
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    QPalette palette = client->palette();
    palette.setColor(QPalette::Window, TColorToQColor(clWhite));
    client->setPalette(palette);
    client->setAutoFillBackground(true);
    setCentralWidget(client);

    createComponents();
}

TMainForm::~TMainForm() = default;

void TMainForm::createComponents()
{
    QWidget *client = centralWidget();

    BoardImage1 = new TBoardImage(client);
    BoardImage1->setObjectName(QStringLiteral("BoardImage1"));
    BoardImage1->setGeometry(142, 112, 600, 447);
    BoardImage1->setAutoSize(false);
    BoardImage1->setStretch(true);
    showPhotograph(BoardImage1, photographData());

    MainMenu1 = new TMainMenu(this, menuBar());
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));

    File1 = new TMenuItem(this);
    File1->setObjectName(QStringLiteral("File1"));
    File1->setCaption(QStringLiteral("&File"));
    MainMenu1->add(File1);

    Exit2 = new TMenuItem(this);
    Exit2->setObjectName(QStringLiteral("Exit2"));
    Exit2->setCaption(QStringLiteral("&Exit"));
    Exit2->setOnClick([this](QObject *sender) { Exit2Click(sender); });
    File1->add(Exit2);

    Help1 = new TMenuItem(this);
    Help1->setObjectName(QStringLiteral("Help1"));
    Help1->setCaption(QStringLiteral("&Help"));
    MainMenu1->add(Help1);

    Howtousethisprogram1 = new TMenuItem(this);
    Howtousethisprogram1->setObjectName(QStringLiteral("Howtousethisprogram1"));
    Howtousethisprogram1->setCaption(QStringLiteral("H&ow to use this program"));
    Help1->add(Howtousethisprogram1);

    TechnicalSupport1 = new TMenuItem(this);
    TechnicalSupport1->setObjectName(QStringLiteral("TechnicalSupport1"));
    TechnicalSupport1->setCaption(QStringLiteral("&Technical Support"));
    Help1->add(TechnicalSupport1);

    BoardImage1->setMenu(MainMenu1);
}

QByteArray TMainForm::photographData()
{
    initPhotoResource();
    QFile file(QStringLiteral(":/card.jpg"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool TMainForm::showPhotograph(TBoardImage *board, const QByteArray &data)
{
    // A photograph that cannot be decoded leaves the panel empty: the guide
    // still works from its menus and circles, so the program runs on.
    try {
        board->Picture()->loadFromJpeg(data);
        return true;
    } catch (const Exception &e) {
        const QString text =
            QStringLiteral("The card photograph could not be shown.\n%1").arg(e.message());
        qWarning("%s", qPrintable(text));
        QTimer::singleShot(0, board, [text] {
            Application()->messageBox(text, QStringLiteral("Setup"), MB_OK | MB_ICONEXCLAMATION);
        });
        return false;
    }
}

void TMainForm::Exit2Click(QObject *)
{
    close();
}
