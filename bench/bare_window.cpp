// The yardstick for the start-up and memory benchmarks: the least a Qt
// program does to show the card photograph maximised, decoded by Qt's own
// JPEG loader. With --menu-bar the same window also carries a menu bar with
// the program's three menu titles: the least a program that shows any text
// does, since its first text starts the font system.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPixmap>

#include <cstdlib>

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
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Setup"));
    auto *label = new QLabel(&window);
    label->setAlignment(Qt::AlignCenter);
    label->setPixmap(QPixmap(QStringLiteral(":/card.jpg")));
    window.setCentralWidget(label);
    if (QCoreApplication::arguments().contains(QStringLiteral("--menu-bar"))) {
        for (const char *title : {"&File", "&Settings", "&Help"})
            window.menuBar()->addMenu(QString::fromLatin1(title));
    }
    if (qEnvironmentVariableIsSet("SETTINGS_EXIT_AFTER_FIRST_PAINT"))
        label->installEventFilter(new QuitAfterPaint(label));
    window.showMaximized();
    return app.exec();
}
