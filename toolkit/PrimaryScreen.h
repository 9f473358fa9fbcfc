#pragma once

#include <QSize>

// The size of the primary screen; empty while there is none. A source file
// of its own, so that a program linking the toolkit can bring its own (the
// tests of the support windows stand in screens of any size).
QSize PrimaryScreenSize();
