#include "JpegDecoder.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

#include "Exceptions.h"

namespace {

// libjpeg's default error manager calls exit(); ours jumps back to the
// decode loop with the formatted message instead.
struct ErrorManager
{
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void errorExit(j_common_ptr cinfo)
{
    auto *err = reinterpret_cast<ErrorManager *>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

void emitMessage(j_common_ptr cinfo, int level)
{
    // Level -1 is a warning about damaged data (premature end, corrupt
    // entropy segment); libjpeg would carry on and fill the gap with grey.
    if (level < 0)
        errorExit(cinfo);
}

enum class Outcome { Decoded, Failed, TooLarge, OutOfMemory };

// Everything between setjmp and the last libjpeg call lives in this function
// and holds only trivially destructible locals, so the longjmp skips no
// destructor. The QImage belongs to the caller.
Outcome decodeInto(const uchar *data, size_t size, QImage *image, ErrorManager *err)
{
    jpeg_decompress_struct cinfo;
    std::memset(&cinfo, 0, sizeof cinfo);
    cinfo.err = jpeg_std_error(&err->pub);
    err->pub.error_exit = errorExit;
    err->pub.emit_message = emitMessage;

    if (setjmp(err->jump)) {
        jpeg_destroy_decompress(&cinfo);
        return Outcome::Failed;
    }

    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_EXT_BGRX;
    jpeg_calc_output_dimensions(&cinfo);
    if (qint64(cinfo.output_width) * cinfo.output_height > JpegDecoder::MaxPixels) {
        jpeg_destroy_decompress(&cinfo);
        return Outcome::TooLarge;
    }

    *image = QImage(int(cinfo.output_width), int(cinfo.output_height), QImage::Format_RGB32);
    if (image->isNull()) {
        jpeg_destroy_decompress(&cinfo);
        return Outcome::OutOfMemory;
    }

    jpeg_start_decompress(&cinfo);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = image->scanLine(int(cinfo.output_scanline));
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return Outcome::Decoded;
}

} // namespace

QImage JpegDecoder::decode(const QByteArray &data)
{
    return decode(reinterpret_cast<const uchar *>(data.constData()), size_t(data.size()));
}

QImage JpegDecoder::decode(const uchar *data, size_t size)
{
    if (!data || size == 0)
        throw EJpegError(QStringLiteral("JPEG error: the picture data is empty"));

    QImage image;
    ErrorManager err;
    err.message[0] = '\0';
    switch (decodeInto(data, size, &image, &err)) {
    case Outcome::Decoded:
        return image;
    case Outcome::TooLarge:
        throw EJpegError(QStringLiteral("JPEG error: the picture is too large to decode"));
    case Outcome::OutOfMemory:
        throw EJpegError(QStringLiteral("JPEG error: not enough memory for the picture"));
    case Outcome::Failed:
        break;
    }
    throw EJpegError(QStringLiteral("JPEG error: %1").arg(QString::fromLocal8Bit(err.message)));
}
