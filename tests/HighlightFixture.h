#pragma once

// A small main window for the highlight tests: a menu bar with "&File" and
// "&Help", a picture panel with a synthetic photograph, circles linked and
// unlinked and two option panels. Popups open to the right of the window,
// away from the circles, so that pointer moves reach one window at a time.

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QStatusBar>
#include <QTest>

#include "TBoardHighlight.h"
#include "TBoardImage.h"
#include "TButton.h"
#include "TMainMenu.h"
#include "TMenuItem.h"
#include "TPicture.h"
#include "TPopupForm.h"
#include "TRadioPanel.h"

// Pixel (x, y) of the photograph: blue x, green y, red 100, so a captured
// pixel tells where it came from.
inline QImage syntheticPhoto(int width = 300, int height = 200)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(100, y % 256, x % 256));
    return image;
}

inline QImage greyImage(int width, int height, int grey)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(qRgb(grey, grey, grey));
    return image;
}

struct HighlightFixture
{
    QPointer<QMainWindow> window;
    QWidget *central = nullptr;
    TMainMenu *menu = nullptr;
    TBoardImage *board = nullptr;
    TBoardHighlight *proto0 = nullptr; // "&Communication Protocol", owns the panel first
    TBoardHighlight *clock = nullptr;  // "Clock &Rate", 228 x 68 panel
    TBoardHighlight *proto1 = nullptr; // linked with proto0
    TBoardHighlight *output = nullptr; // "&Output Termination", no panel
    TRadioPanel *protoPanel = nullptr;
    TRadioPanel *clockPanel = nullptr;

    // The board stays where it was designed unless centred is asked for.
    explicit HighlightFixture(bool centred = false, const QImage &photo = syntheticPhoto())
    {
        window = new QMainWindow;
        window->setObjectName(QStringLiteral("MainForm"));
        window->setWindowTitle(QStringLiteral("Fixture"));
        central = new QWidget(window);
        window->setCentralWidget(central);
        menu = new TMainMenu(window, window->menuBar());
        menu->add(topItem(QStringLiteral("&File"), QStringLiteral("File1")));
        menu->add(topItem(QStringLiteral("&Help"), QStringLiteral("Help1")));

        board = new TBoardImage(central);
        board->setObjectName(QStringLiteral("BoardImage1"));
        board->setCenterOnForm(centred);
        board->move(10, 10);
        TPicture picture;
        picture.setGraphic(photo);
        board->setPicture(&picture);
        board->setMenu(menu);

        protoPanel = panel(QStringLiteral("ProtocolPanel"), QRect(450, 250, 200, 80));
        protoPanel->setLines({QStringLiteral("RS-485 or RS-422."), QStringLiteral("Second line")});
        clockPanel = panel(QStringLiteral("ClockPanel"), QRect(450, 20, 228, 68));

        const QString protocol = QStringLiteral("&Communication Protocol");
        proto0 = circle(QStringLiteral("ProtocolHighlight0"), protocol, QRect(20, 20, 23, 14),
                        protoPanel);
        clock = circle(QStringLiteral("ClockHighlight0"), QStringLiteral("Clock &Rate"),
                       QRect(60, 20, 32, 14), clockPanel);
        proto1 = circle(QStringLiteral("ProtocolHighlight1"), protocol, QRect(100, 20, 23, 14),
                        protoPanel);
        output = circle(QStringLiteral("OutputHighlight0"), QStringLiteral("&Output Termination"),
                        QRect(140, 20, 22, 14), nullptr);
        board->setFirst(proto0);

        window->resize(400, 300);
        window->move(0, 0);
    }

    ~HighlightFixture() { delete window.data(); }

    bool show()
    {
        window->show();
        if (!QTest::qWaitForWindowExposed(window))
            return false;
        // The circles' first paint builds their images and menu entries.
        return QTest::qWaitFor([this] {
            return proto0->FPrepared && clock->FPrepared && proto1->FPrepared
                   && output->FPrepared;
        });
    }

    TMenuItem *topItem(const QString &caption, const QString &name)
    {
        auto *item = new TMenuItem(window);
        item->setCaption(caption);
        item->setObjectName(name);
        return item;
    }

    TRadioPanel *panel(const QString &name, const QRect &bounds)
    {
        auto *p = new TRadioPanel(central);
        p->setObjectName(name);
        p->setGeometry(bounds);
        return p;
    }

    TBoardHighlight *circle(const QString &name, const QString &title, const QRect &bounds,
                            TRadioPanel *radioPanel, QWidget *parent = nullptr)
    {
        auto *c = new TBoardHighlight(parent ? parent : board);
        c->setObjectName(name);
        c->setGeometry(bounds);
        c->setTitle(title);
        c->setRadioPanel(radioPanel);
        return c;
    }

    // The popup of a set of linked circles, whichever of them owns it.
    static TPopupForm *popupOf(const TBoardHighlight *c)
    {
        if (c->FPopup)
            return c->FPopup;
        for (const TBoardHighlight *other : c->LinkedCircles())
            if (other->FPopup)
                return other->FPopup;
        return nullptr;
    }

    static QStringList captions(const QList<TMenuItem *> &items)
    {
        QStringList result;
        for (const TMenuItem *item : items)
            result << item->caption();
        return result;
    }

    static QStringList names(const QList<TMenuItem *> &items)
    {
        QStringList result;
        for (const TMenuItem *item : items)
            result << item->objectName();
        return result;
    }

    TMenuItem *typeMenu(const QString &caption) const
    {
        for (TMenuItem *item : menu->items())
            if (item->caption() == caption)
                return item;
        return nullptr;
    }
};

// Top-level widgets still alive, menus' drop-downs aside.
inline QStringList strayWindows()
{
    QStringList result;
    for (const QWidget *w : QApplication::topLevelWidgets())
        result << QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ')
                      + w->windowTitle();
    return result;
}
