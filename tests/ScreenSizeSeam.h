#pragma once

#include <QSize>

// The test programs that link tests/ScreenSizeSeam.cpp bring their own
// size of the main window's screen (toolkit/ProgramScreen.h), so the
// support windows can be laid out for a screen of any size.
namespace ScreenSizeSeam {

// The size the program sees from now on; empty: the real screen's.
void setSize(const QSize &size);

} // namespace ScreenSizeSeam
