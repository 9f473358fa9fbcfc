#include "TTechForm.h"

#include "WindowKeeper.h"

TTechForm::TTechForm(QWidget *owner)
    : QWidget(owner, Qt::Window | Qt::WindowStaysOnTopHint)
{
    WindowKeeper::instance()->manage(this, WindowKeeper::Role::Support);
}
