#include "TPicture.h"

#include "Exceptions.h"
#include "JpegDecoder.h"

TPicture::TPicture(QObject *parent)
    : QObject(parent)
{
}

void TPicture::setTransparent(bool on)
{
    if (m_transparent == on)
        return;
    m_transparent = on;
    changed();
}

void TPicture::assign(const TPicture &other)
{
    if (&other == this)
        return;
    m_graphic = other.m_graphic; // implicitly shared: no pixel copy
    m_doubleJpeg = other.m_doubleJpeg;
    m_double = other.m_double;
    m_doubleTried = other.m_doubleTried;
    m_transparent = other.m_transparent;
    changed();
}

void TPicture::setGraphic(const QImage &image)
{
    dropDouble();
    m_graphic = image;
    changed();
}

void TPicture::loadFromJpeg(const QByteArray &data)
{
    // Decode first so that a failure leaves the current graphic in place.
    QImage decoded = JpegDecoder::decode(data);
    dropDouble();
    m_graphic = std::move(decoded);
    changed();
}

void TPicture::clear()
{
    dropDouble();
    m_graphic = QImage();
    changed();
}

void TPicture::changed()
{
    if (m_onChange)
        m_onChange(this);
}

void TPicture::setDoubleJpeg(const QByteArray &data)
{
    dropDouble();
    m_doubleJpeg = data;
    changed();
}

const QImage &TPicture::graphicFor(qreal devicePixelRatio) const
{
    if (devicePixelRatio <= 1 || m_doubleJpeg.isEmpty() || m_graphic.isNull())
        return m_graphic;
    if (!m_doubleTried) {
        m_doubleTried = true;
        try {
            QImage decoded = JpegDecoder::decode(m_doubleJpeg);
            // Anything but exactly twice the size would put the picture's
            // details in other places than the graphic's: not used.
            if (decoded.size() == m_graphic.size() * 2)
                m_double = std::move(decoded);
            else
                qWarning("The high-resolution picture is %dx%d, not twice %dx%d: not used.",
                         decoded.width(), decoded.height(), m_graphic.width(),
                         m_graphic.height());
        } catch (const Exception &e) {
            qWarning("The high-resolution picture could not be decoded: %s",
                     qPrintable(e.message()));
        }
    }
    return m_double.isNull() ? m_graphic : m_double;
}

void TPicture::dropDouble()
{
    m_doubleJpeg.clear();
    m_double = QImage();
    m_doubleTried = false;
}
