// Renders the card photograph and writes it as the program's JPEG asset.
// Usage: photogen [--scale 2] OUTPUT.jpg [PREVIEW.png]
// Scale 2 gives the 1200 x 894 picture for high-density screens, at 192 dpi.

#include <QGuiApplication>
#include <QImage>
#include <QStringList>

#include <cstdio>

#include "CardScene.h"
#include "JpegWriter.h"

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Read before Qt sees them: QGuiApplication takes options of its own.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    QGuiApplication app(argc, argv);
    int scale = 1;
    if (args.size() >= 2 && args.first() == QLatin1String("--scale")) {
        bool ok = false;
        scale = args.at(1).toInt(&ok);
        if (!ok || scale < 1 || scale > 4) {
            std::fprintf(stderr, "photogen: the scale is a whole number from 1 to 4\n");
            return 2;
        }
        args = args.mid(2);
    }
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: photogen [--scale 2] OUTPUT.jpg [PREVIEW.png]\n");
        return 2;
    }
    const QImage photo = CardScene(0x5e77c0de, scale).render();
    // The double picture is decoded while the program starts on a
    // high-density screen: the short progression keeps that decode cheap.
    const QString error = writeProgressiveJpeg(photo, args.at(0), 90, 96 * scale,
                                               scale > 1 ? Progression::Short
                                                         : Progression::Standard);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "photogen: %s\n", qPrintable(error));
        return 1;
    }
    if (args.size() > 1 && !photo.save(args.at(1))) {
        std::fprintf(stderr, "photogen: cannot write %s\n", qPrintable(args.at(1)));
        return 1;
    }
    return 0;
}
