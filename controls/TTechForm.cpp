#include "TTechForm.h"

TTechForm::TTechForm(QWidget *owner)
    : QWidget(owner, Qt::Window | Qt::WindowStaysOnTopHint)
{
}
