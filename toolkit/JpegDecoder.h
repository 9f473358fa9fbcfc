#pragma once

#include <QByteArray>
#include <QImage>

// Decodes JPEG data with libjpeg straight into QImage::Format_RGB32 rows.
// Every libjpeg error, and every warning about corrupt or missing data,
// becomes an EJpegError with libjpeg's own message: a bad picture is an
// error for the caller, never a process exit and never a half-grey image.
class JpegDecoder
{
public:
    // Throws EJpegError.
    static QImage decode(const QByteArray &data);
    static QImage decode(const uchar *data, size_t size);

    // Pictures beyond this many pixels are refused before any allocation.
    static constexpr qint64 MaxPixels = qint64(64) * 1024 * 1024;
};
