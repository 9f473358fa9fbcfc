/*
 * Creates the installed-cards window as a top-level support window under the window keeper.
 */
#include "TPCIForm.h"

#include "WindowKeeper.h"

TPCIForm::TPCIForm(QWidget *owner)
    : QWidget(owner, Qt::Window)
{
    WindowKeeper::instance()->manage(this, WindowKeeper::Role::Support);
}
