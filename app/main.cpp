#include <QApplication>
#include <QPaintEvent>
#include <QTimer>

#include "Fonts.h"
#include "TApplication.h"
#include "TBoardImage.h"
#include "TMainForm.h"

namespace {

// Start-up measurement hook: with SETTINGS_EXIT_AFTER_FIRST_PAINT set, the
// program quits once the photograph has been painted in place. A paint that
// moved the panel (its centring) does not count: another one follows.
class ExitAfterFirstPaint : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            auto *panel = static_cast<QWidget *>(watched);
            const QPoint before = panel->pos();
            QTimer::singleShot(0, this, [panel, before] {
                if (panel->pos() == before)
                    QCoreApplication::quit();
            });
        }
        return false;
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    installFontSubstitutes();
    TMainForm form;
    Application()->setMainForm(&form);
    if (qEnvironmentVariableIsSet("SETTINGS_EXIT_AFTER_FIRST_PAINT"))
        form.BoardImage1->installEventFilter(new ExitAfterFirstPaint(&form));
    form.showMaximized();
    return app.exec();
}
