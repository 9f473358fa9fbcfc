// Renders the card photograph and writes it as the program's JPEG asset.
// Usage: photogen OUTPUT.jpg [PREVIEW.png]

#include <QGuiApplication>
#include <QImage>

#include <cstdio>

#include "CardScene.h"
#include "JpegWriter.h"

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: photogen OUTPUT.jpg [PREVIEW.png]\n");
        return 2;
    }
    const QImage photo = CardScene(0x5e77c0de).render();
    const QString error = writeProgressiveJpeg(photo, QString::fromLocal8Bit(argv[1]), 90, 96);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "photogen: %s\n", qPrintable(error));
        return 1;
    }
    if (argc > 2 && !photo.save(QString::fromLocal8Bit(argv[2]))) {
        std::fprintf(stderr, "photogen: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
