#pragma once

// Maps the font families the windows ask for onto families a Linux desktop
// has, with metrics close enough that captions fit their designed bounds.
void installFontSubstitutes();

// Makes the toolkit's default form font, "MS Sans Serif" 8 points at 96
// pixels per inch (11 pixels), the application's font. Windows built in code
// (popups, support windows) set no font of their own and are laid out for
// it; the desktop's font, often larger, would push their texts out of place.
void installDefaultFormFont();
