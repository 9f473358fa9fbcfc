/*
 * Creates the technical-support window as its own top-level window, registered with the window
 * keeper in the support role.
 */
#include "TTechForm.h"

#include "WindowKeeper.h"

TTechForm::TTechForm(QWidget *owner)
    : QWidget(owner, Qt::Window)
{
    WindowKeeper::instance()->manage(this, WindowKeeper::Role::Support);
}
