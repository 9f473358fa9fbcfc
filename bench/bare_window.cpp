// The yardstick for the start-up benchmark: the least a Qt program does to
// show the card photograph maximised, decoded by Qt's own JPEG loader.

#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QTimer>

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
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return false;
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(photo);
    QLabel label;
    label.setWindowTitle(QStringLiteral("Setup"));
    label.setAlignment(Qt::AlignCenter);
    label.setPixmap(QPixmap(QStringLiteral(":/card.jpg")));
    if (qEnvironmentVariableIsSet("SETTINGS_EXIT_AFTER_FIRST_PAINT"))
        label.installEventFilter(new QuitAfterPaint(&label));
    label.showMaximized();
    return app.exec();
}
