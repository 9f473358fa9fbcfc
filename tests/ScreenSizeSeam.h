#pragma once

#include <QSize>

// The test programs that link tests/ScreenSizeSeam.cpp bring their own
// primary screen size (toolkit/PrimaryScreen.h), so the support windows
// can be laid out for a screen of any size.
namespace ScreenSizeSeam {

// The size the program sees from now on; empty: the real primary screen's.
void setSize(const QSize &size);

} // namespace ScreenSizeSeam
