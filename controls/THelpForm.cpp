/*
 * Start hides the instructions window and hands the guided tour to the main window's picture panel
 * by message. showEvent places the window centred over the main window.
 */
#include "THelpForm.h"

#include "Align.h"
#include "Messages.h"
#include "TApplication.h"
#include "WindowKeeper.h"

THelpForm::THelpForm(QWidget *owner)
    : QWidget(owner, Qt::Window)
{
    WindowKeeper::instance()->manage(this, WindowKeeper::Role::Support);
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
        // The class is matched by name among the client area's direct children, top-level windows
        // excluded. Only the first match gets the message; with none, Start only hides the window.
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
    WindowKeeper *keeper = WindowKeeper::instance();
    keeper->placeByFrame(this, [this, keeper] { keeper->centreOverMainWindow(this); });
}
