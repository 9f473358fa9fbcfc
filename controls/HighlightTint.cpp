#include "HighlightTint.h"

#include <cmath>

#include <QtGlobal>

void tintEllipse(QImage &Bitmap, int W1, int H1, float Strength, TColor Color, bool Glowing)
{
    if (W1 <= 0 || H1 <= 0 || Bitmap.format() != QImage::Format_RGB32
        || Bitmap.width() <= W1 || Bitmap.height() <= H1)
        return;

    // The scale factors, u, v, d, the root and the weight are single-precision
    // variables, but each expression is worked out at full precision and
    // rounded once, as it is stored: rounding u * u and v * v separately
    // before the sum moves d by an ulp and flips the rounding of some pixels.
    // The products of floats by small integers and of floats by floats are
    // exact in double, so double gives the same values as wider types would.
    // The final blend is formed at full precision too.
    const double c[3] = {double((Color >> 16) & 0xFF), double((Color >> 8) & 0xFF),
                         double(Color & 0xFF)}; // blue, green, red
    const float sx = float(2.0 / double(W1));
    const float sy = float(2.0 / double(H1));
    for (int y = 0; y <= H1; ++y) {
        uchar *row = Bitmap.scanLine(y);
        const float v = float(double(y) * double(sy) - 1.0);
        for (int x = 0; x <= W1; ++x) {
            const float u = float(double(x) * double(sx) - 1.0);
            const float d = float(double(u) * double(u) + double(v) * double(v));
            if (d >= 1.0f)
                continue;
            uchar *pixel = row + 4 * x;
            float a;
            if (d < 0.5929) { // 0.77 squared, compared exactly
                a = 0.16f;
            } else {
                const float root = std::sqrt(d);
                a = float(1.0 - 8.0 * std::fabs(double(root) - 0.875));
                if (Glowing) {
                    a = 2.0f * a;
                    if (a > 1.0f) {
                        // The white core. Qt's RGB32 needs its unused byte
                        // at 0xFF, so only blue, green and red are set.
                        pixel[0] = pixel[1] = pixel[2] = 0xFF;
                        a = 2.0f - a;
                    }
                }
            }
            a = float(double(a) * double(Strength));
            const float b = float(1.0 - double(a));
            for (int i = 0; i < 3; ++i) {
                const double value = std::nearbyint(double(pixel[i]) * b + c[i] * a);
                pixel[i] = uchar(qBound(0.0, value, 255.0));
            }
        }
    }
}
