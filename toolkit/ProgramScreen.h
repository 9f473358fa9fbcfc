#pragma once

#include <QSize>

// The size of the screen that holds the main window (the primary screen
// while there is no main window); empty while there is no screen. A source
// file of its own, so that a program linking the toolkit can bring its own
// (the tests of the support windows stand in screens of any size).
QSize ProgramScreenSize();
