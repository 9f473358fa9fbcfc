#pragma once

// Maps the font families the windows ask for onto families a Linux desktop
// has, with metrics close enough that captions fit their designed bounds.
void installFontSubstitutes();
