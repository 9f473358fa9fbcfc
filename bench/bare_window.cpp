// The yardstick for the start-up and memory benchmarks: the least a Qt
// program does to show the card photograph maximised, decoded by Qt's own
// JPEG loader. It ends straight after its first paint.
//
// With --menu-bar the same window also carries a menu bar with the
// program's three menu titles: the least a program that shows any text
// does, since its first text starts the font system. With --header it
// carries the same content as the program's window once complete: the menu
// bar in the program's form font, and the header line across the top in
// the header's font, above the photograph. With --first-screen it shows, on
// top of that, the instructions window as the program's first screen has
// it: the heading, the instructions text in a plain Qt text widget in the
// same fonts and colours, and a Start button, about 100 ms after the main
// window's first paint (the program shows it on its support timer, 100 ms
// after its set-up); it ends once that text has painted.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "Fonts.h"

namespace {

// Runs its action once, straight after the first paint of the widget it
// filters (queued, so that the paint is flushed first, as the program's
// end point does).
class AfterFirstPaint : public QObject
{
public:
    AfterFirstPaint(QObject *parent, std::function<void()> action)
        : QObject(parent)
        , m_action(std::move(action))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(qApp, m_action, Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::function<void()> m_action;
};

void quit()
{
    std::_Exit(0);
}

// The instructions as the program's rich text has them: Verdana (DejaVu
// Sans through the substitutes), a 16-point bold heading, 12-point text,
// the grey text colour and the three circle colours.
const char *const InstructionsHtml = R"(
<div style="font-family: Verdana; font-size: 16pt; color: #404040">
<p><b>NORVEL TWINPORT-2 Series Settings Program</b></p><p></p>
<p style="font-size: 12pt">This program will help you configure the option jumpers and settings
associated with this product. You should have the product in-hand when first using this
program.</p><p></p>
<p style="font-size: 12pt"><b style="color: #ffff40">Yellow circles</b> provide information on
configuring jumpers and switches.</p><p></p>
<p style="font-size: 12pt"><b style="color: #4040ff">Blue circles</b> are informational only.
They provide information on standard and optional features of the product family.</p><p></p>
<p style="font-size: 12pt"><b style="color: #ff4040">Red circles</b> handle calibration and
types of configuration that require actually controlling the hardware device. Run this settings
program again once the card is installed. Repeat the <span style="color: #ffff40">setup
circles</span> (using the same settings) to configure this program, then perform the
<span style="color: #ff4040">calibration circles</span>.</p><p></p>
<p style="font-size: 12pt">Mouse over the highlight circles to see configuration or information
popups for <span style="color: #ffff40">setup</span>, <span style="color: #4040ff">features</span>,
and <span style="color: #ff4040">calibration</span>. Click a highlight circle to make its popup
remain on-screen. You can have all or as many of these popups onscreen at the same time as you
desire.</p><p></p>
<p style="font-size: 12pt"><span style="font-size: 16pt"><b>Note:</b></span> Make sure to set the
jumpers for each option group &mdash; the configuration options for each port are handled
identically; this program only shows the setup once, but you need to perform this setup for each
group of options on your device.</p><p></p>
</div>)";

// The instructions window at the program's size: 305 x 138 client pixels
// designed, scaled with the screen as the program scales it.
QWidget *instructionsWindow(QWidget *owner)
{
    auto *window = new QWidget(owner, Qt::Window | Qt::WindowStaysOnTopHint);
    window->setWindowTitle(QStringLiteral("Instructions for Settings utility"));
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 8);
    auto *heading = new QLabel(QStringLiteral("How to use this program"));
    heading->setFont(QFont(QStringLiteral("Verdana"), 12, QFont::Bold));
    heading->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    layout->addWidget(heading);
    auto *text = new QTextEdit;
    text->setReadOnly(true);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette palette = text->palette();
    palette.setColor(QPalette::Base, QColor(0xDD, 0xDD, 0xDD));
    text->setPalette(palette);
    text->setHtml(QString::fromUtf8(InstructionsHtml));
    layout->addWidget(text, 1);
    auto *start = new QPushButton(QStringLiteral("Start"));
    start->setDefault(true);
    layout->addWidget(start, 0, Qt::AlignHCenter);
    const QSize screen = owner->screen()->size();
    const double s = std::max(1.0, std::min(screen.height() / 450.0, screen.width() / 800.0));
    window->resize(qRound(305 * s), qRound(138 * s));
    text->viewport()->installEventFilter(new AfterFirstPaint(text, quit));
    return window;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(photo);
    const QStringList arguments = QCoreApplication::arguments();
    const bool firstScreen = arguments.contains(QStringLiteral("--first-screen"));
    const bool header = firstScreen || arguments.contains(QStringLiteral("--header"));
    if (header) {
        installFontSubstitutes();
        installDefaultFormFont();
    }
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Setup"));
    auto *photo = new QLabel;
    photo->setAlignment(Qt::AlignCenter);
    photo->setPixmap(QPixmap(QStringLiteral(":/card.jpg")));
    if (header) {
        auto *client = new QWidget;
        auto *layout = new QVBoxLayout(client);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto *line = new QLabel(QStringLiteral("TWINPORT-2 Series Settings Program"));
        line->setFont(QFont(QStringLiteral("Tahoma"), 18, QFont::Bold));
        line->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        layout->addWidget(line);
        layout->addWidget(photo, 1);
        window.setCentralWidget(client);
    } else {
        window.setCentralWidget(photo);
    }
    if (header || arguments.contains(QStringLiteral("--menu-bar"))) {
        for (const char *title : {"&File", "&Settings", "&Help"})
            window.menuBar()->addMenu(QString::fromLatin1(title));
    }
    if (firstScreen) {
        QWidget *instructions = instructionsWindow(&window);
        photo->installEventFilter(new AfterFirstPaint(photo, [instructions] {
            QTimer::singleShot(100, instructions, [instructions] {
                instructions->show();
                instructions->raise();
            });
        }));
    } else {
        photo->installEventFilter(new AfterFirstPaint(photo, quit));
    }
    window.showMaximized();
    return app.exec();
}
