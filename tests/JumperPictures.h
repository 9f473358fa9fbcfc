#pragma once

#include <QImage>
#include <QStringList>
#include <QWidget>

#include "TColor.h"

// Pictures of jumper drawings for pixel tests.

// One character per pixel: '.' background (clBtnFace), '#' black, 'g' base,
// 'y' pin, 'r' cap, '?' anything else.
inline QStringList art(const QImage &image)
{
    const QRgb face = TColorToQColor(clBtnFace).rgb();
    QStringList rows;
    for (int y = 0; y < image.height(); ++y) {
        QString row;
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            row += p == face ? QLatin1Char('.')
                 : p == qRgb(0, 0, 0) ? QLatin1Char('#')
                 : p == qRgb(0x80, 0x80, 0x80) ? QLatin1Char('g')
                 : p == qRgb(0xFF, 0xFF, 0) ? QLatin1Char('y')
                 : p == qRgb(0x80, 0, 0) ? QLatin1Char('r')
                                       : QLatin1Char('?');
        }
        rows << row;
    }
    return rows;
}

// The control as it paints itself, on magenta so that unpainted pixels show.
inline QImage picture(QWidget *control)
{
    QImage image(control->size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    control->render(&image);
    return image;
}

// The bounding box of the pixels of one colour within a column range.
inline QRect boxOf(const QImage &image, QRgb colour, int fromX, int toX)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = fromX; x < toX; ++x)
            if (image.pixel(x, y) == colour)
                box = box.united(QRect(x, y, 1, 1));
    return box;
}
