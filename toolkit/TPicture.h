#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>

#include <future>

#include "Events.h"

// A picture object holding one graphic: a decoded bitmap, or nothing. Every
// change of the graphic or of its transparency raises OnChange with the
// picture as sender, which is how a control learns that it must re-layout.
class TPicture : public QObject
{
    Q_OBJECT

public:
    explicit TPicture(QObject *parent = nullptr);
    ~TPicture() override;

    bool hasGraphic() const { return !m_graphic.isNull(); }
    const QImage &graphic() const { return m_graphic; }
    int width() const { return m_graphic.width(); }
    int height() const { return m_graphic.height(); }

    // The graphic's own transparency; only meaningful while there is one.
    bool Transparent() const { return m_transparent; }
    void setTransparent(bool on);

    // Copies the other picture's graphic and transparency.
    void assign(const TPicture &other);
    // Replaces the graphic; a null image empties the picture.
    void setGraphic(const QImage &image);
    // Decodes with our libjpeg decoder. On failure throws EJpegError and
    // leaves the picture as it was.
    void loadFromJpeg(const QByteArray &data);
    void clear();

    // The same picture at twice the resolution, for screens whose device
    // pixel ratio is above 1. Kept as JPEG data until a screen asks for it,
    // so a picture only ever shown at ratio 1 never decodes it. Dropped by
    // every change of the graphic itself; assign() copies it.
    void setDoubleJpeg(const QByteArray &data);
    bool hasDouble() const { return !m_doubleJpeg.isEmpty(); }
    bool isDoubleDecoded() const { return m_doubleTried; }
    // Starts decoding the double picture on a worker thread, for a caller
    // that knows a screen above ratio 1 will ask for it: the decode then
    // overlaps whatever the caller does next, and graphicFor() waits for it.
    void decodeDoubleAhead();
    // The image to draw on a device of this pixel ratio: the double one
    // above ratio 1 when there is one that decodes to exactly twice the
    // graphic's size, else the graphic. The first call above ratio 1 decodes.
    const QImage &graphicFor(qreal devicePixelRatio) const;

    const TNotifyEvent &onChange() const { return m_onChange; }
    void setOnChange(TNotifyEvent handler) { m_onChange = std::move(handler); }

private:
    void changed();
    void dropDouble();

    QImage m_graphic;
    QByteArray m_doubleJpeg;
    // Decoded on first use; a picture that failed to decode is not retried.
    mutable QImage m_double;
    mutable bool m_doubleTried = false;
    mutable std::future<QImage> m_pending;
    bool m_transparent = false;
    TNotifyEvent m_onChange;
};
