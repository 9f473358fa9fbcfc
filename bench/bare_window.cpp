// The yardstick for the start-up and memory benchmarks: the least a Qt
// program does to show the card photograph maximised, decoded by Qt's own
// JPEG loader. It ends straight after its first paint.
//
// With --menu-bar the same window also carries a menu bar with the
// program's three menu titles: the least a program that shows any text
// does, since its first text starts the font system. With --header it
// carries the same content as the program's window once complete: the menu
// bar in the program's form font, and the header line across the top in
// the header's font, above the photograph.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QVBoxLayout>

#include <cstdlib>

#include "Fonts.h"

namespace {

class QuitAfterPaint : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // Ends straight after this paint, as the program does.
            QMetaObject::invokeMethod(qApp, [] { std::_Exit(0); }, Qt::QueuedConnection);
        }
        return false;
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(photo);
    const QStringList arguments = QCoreApplication::arguments();
    const bool header = arguments.contains(QStringLiteral("--header"));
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
    photo->installEventFilter(new QuitAfterPaint(photo));
    window.showMaximized();
    return app.exec();
}
