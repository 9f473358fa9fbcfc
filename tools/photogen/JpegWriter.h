#pragma once

#include <QImage>
#include <QString>

// libjpeg's standard ten-scan progression, or four scans by spectral
// selection only (cheaper to decode; see JpegWriter.cpp).
enum class Progression { Standard, Short };

// Writes an RGB32 image as a progressive, three-component baseline-quality
// JPEG in a JFIF container with the given density in dots per inch.
// Returns an empty string on success, else the error.
QString writeProgressiveJpeg(const QImage &image, const QString &path, int quality, int dpi,
                             Progression progression = Progression::Standard);
