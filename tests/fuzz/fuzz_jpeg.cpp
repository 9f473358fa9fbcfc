// Feeds arbitrary bytes to the photograph decoder. Besides the sanitizers'
// findings, anything thrown but EJpegError counts as a crash, and so does a
// decoded picture that is empty, larger than the decoder's limit, not RGB32
// or holding a pixel whose unused byte is not 0xFF (Qt's RGB32 needs it).

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Exceptions.h"
#include "JpegDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QImage image;
    try {
        image = JpegDecoder::decode(data, size);
    } catch (const EJpegError &) {
        return 0;
    }
    if (image.isNull() || image.format() != QImage::Format_RGB32
        || qint64(image.width()) * image.height() > JpegDecoder::MaxPixels)
        std::abort();
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(row[x]) != 0xFF)
                std::abort();
    }
    return 0;
}
