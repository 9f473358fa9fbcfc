#include "TPicture.h"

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
    m_transparent = other.m_transparent;
    changed();
}

void TPicture::setGraphic(const QImage &image)
{
    m_graphic = image;
    changed();
}

void TPicture::loadFromJpeg(const QByteArray &data)
{
    // Decode first so that a failure leaves the current graphic in place.
    QImage decoded = JpegDecoder::decode(data);
    m_graphic = std::move(decoded);
    changed();
}

void TPicture::clear()
{
    m_graphic = QImage();
    changed();
}

void TPicture::changed()
{
    if (m_onChange)
        m_onChange(this);
}
