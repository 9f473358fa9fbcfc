#include "THelpForm.h"

#include <QPointer>

#include "Align.h"
#include "FormGeometry.h"
#include "Messages.h"
#include "TApplication.h"

THelpForm::THelpForm(QWidget *owner)
    : QWidget(owner, Qt::Window | Qt::WindowStaysOnTopHint)
{
}

void THelpForm::StartButtonClick(QObject *Sender)
{
    Q_UNUSED(Sender);
    hide();
    QWidget *mainForm = Application()->mainForm();
    if (!mainForm)
        return;
    for (QObject *child : clientArea(mainForm)->children()) {
        auto *control = qobject_cast<QWidget *>(child);
        if (control && !control->isWindow() && control->inherits("TBoardImage")) {
            SendMessage(control, WM_STARTTOUR, 0, 0);
            return;
        }
    }
}

// Centred over the main window, frame for frame, whenever it opens.
void THelpForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    QWidget *mainForm = Application()->mainForm();
    if (!mainForm || mainForm == this)
        return;
    QPointer<QWidget> main = mainForm;
    placeByFrame(this, [this, main] {
        if (!main)
            return;
        const QRect frame = main->frameGeometry();
        const QSize outer = outerSize(this);
        moveFrame(this, QPoint(frame.left() + (frame.width() - outer.width()) / 2,
                               frame.top() + (frame.height() - outer.height()) / 2));
    });
}
