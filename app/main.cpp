#include <QApplication>
#include <QPaintEvent>
#include <QTimer>

#include "TApplication.h"
#include "TBoardImage.h"
#include "TMainForm.h"

namespace {

// Start-up measurement hook: with SETTINGS_EXIT_AFTER_FIRST_PAINT set, the
// program quits as soon as the photograph has been painted once.
class ExitAfterFirstPaint : public QObject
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
    TMainForm form;
    Application()->setMainForm(&form);
    if (qEnvironmentVariableIsSet("SETTINGS_EXIT_AFTER_FIRST_PAINT"))
        form.BoardImage1->installEventFilter(new ExitAfterFirstPaint(&form));
    form.showMaximized();
    return app.exec();
}
