#pragma once

#include <QImage>

#include "TColor.h"

// Tints the ellipse inscribed in the (W1 + 1) x (H1 + 1) top-left block of
// an RGB32 bitmap, in single precision: a ring of Color around a faintly
// tinted centre, with a white core in the ring when Glowing. A bitmap one
// pixel wide or high (W1 or H1 zero) has no ellipse to speak of and stays
// untouched, as does one of another format or smaller than the block.
void tintEllipse(QImage &Bitmap, int W1, int H1, float Strength, TColor Color, bool Glowing);
