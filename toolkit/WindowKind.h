#pragma once

#include <QByteArrayList>
#include <Qt>

#include "WindowKeeper.h"

class QWidget;

// What the window manager is told about each kind of window the program
// has: the Qt window flags, from which Qt writes the caption buttons (the
// Motif hints), WM_TRANSIENT_FOR and the stay-on-top state, and the X window
// type, where Qt's own from the flags is not the one wanted.
struct WindowKind
{
    Qt::WindowFlags flags;
    // _NET_WM_WINDOW_TYPE, most wanted first, without the prefix; empty for
    // the one Qt writes from the flags.
    QByteArrayList netWmTypes;

    static WindowKind of(WindowKeeper::Role role);
    // Gives the window the flags of its kind, and its window type each time
    // it is shown, before it maps. The main window keeps its own.
    static void apply(QWidget *window, WindowKeeper::Role role);
};
