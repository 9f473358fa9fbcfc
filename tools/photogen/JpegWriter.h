#pragma once

#include <QImage>
#include <QString>

// Writes an RGB32 image as a progressive, three-component baseline-quality
// JPEG in a JFIF container with the given density in dots per inch.
// Returns an empty string on success, else the error.
QString writeProgressiveJpeg(const QImage &image, const QString &path, int quality, int dpi);
