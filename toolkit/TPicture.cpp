#include "TPicture.h"

#include <thread>

#include "Exceptions.h"
#include "JpegDecoder.h"

TPicture::TPicture(QObject *parent)
    : QObject(parent)
{
}

TPicture::~TPicture()
{
    if (m_pending.valid())
        m_pending.wait();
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
    dropDouble();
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
            QImage decoded =
                m_pending.valid() ? m_pending.get() : JpegDecoder::decode(m_doubleJpeg);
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

void TPicture::decodeDoubleAhead()
{
    if (m_doubleJpeg.isEmpty() || m_doubleTried || m_pending.valid())
        return;
    // The data is shared by value; the worker touches nothing else of ours.
    std::packaged_task<QImage()> task([data = m_doubleJpeg] { return JpegDecoder::decode(data); });
    m_pending = task.get_future();
    std::thread(std::move(task)).detach();
}

void TPicture::dropDouble()
{
    // A decode under way finishes first: its result is no longer wanted,
    // and neither is an error it met.
    if (m_pending.valid()) {
        m_pending.wait();
        m_pending = {};
    }
    m_doubleJpeg.clear();
    m_double = QImage();
    m_doubleTried = false;
}
