#include "JpegWriter.h"

#include <csetjmp>
#include <cstdio>
#include <iterator>

#include <jpeglib.h>

namespace {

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

// Progressive in four scans, by spectral selection alone: the DC of all
// three components, then each component's AC coefficients in one go. It
// still draws coarse first, but decodes at little more than the cost of a
// baseline picture, where the ten scans of libjpeg's standard progression
// with their refinement passes cost over a third more.
const jpeg_scan_info ShortProgression[] = {
    {3, {0, 1, 2, 0}, 0, 0, 0, 0},
    {1, {0, 0, 0, 0}, 1, 63, 0, 0},
    {1, {1, 0, 0, 0}, 1, 63, 0, 0},
    {1, {2, 0, 0, 0}, 1, 63, 0, 0},
};

bool compress(const QImage &image, std::FILE *file, int quality, int dpi,
              Progression progression, ErrorManager *err)
{
    jpeg_compress_struct cinfo;
    cinfo.err = jpeg_std_error(&err->pub);
    err->pub.error_exit = errorExit;
    if (setjmp(err->jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = JDIMENSION(image.width());
    cinfo.image_height = JDIMENSION(image.height());
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    cinfo.write_JFIF_header = TRUE;
    cinfo.density_unit = 1; // dots per inch
    cinfo.X_density = UINT16(dpi);
    cinfo.Y_density = UINT16(dpi);
    cinfo.optimize_coding = TRUE;
    if (progression == Progression::Short) {
        cinfo.scan_info = ShortProgression;
        cinfo.num_scans = int(std::size(ShortProgression));
    } else {
        jpeg_simple_progression(&cinfo);
    }
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        auto row = const_cast<JSAMPROW>(image.constScanLine(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

} // namespace

QString writeProgressiveJpeg(const QImage &source, const QString &path, int quality, int dpi,
                             Progression progression)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    std::FILE *file = std::fopen(path.toLocal8Bit().constData(), "wb");
    if (!file)
        return QStringLiteral("cannot open %1 for writing").arg(path);
    ErrorManager err;
    err.message[0] = '\0';
    const bool ok = compress(image, file, quality, dpi, progression, &err);
    if (std::fclose(file) != 0 && ok)
        return QStringLiteral("cannot write %1").arg(path);
    return ok ? QString() : QString::fromLocal8Bit(err.message);
}
