#include "TImage.h"

#include "JpegDecoder.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

namespace {

QImage readPicture(const QString &resourcePath)
{
    QFile file(resourcePath);
    if (!file.open(QIODevice::ReadOnly))
        throw JpegError("The picture " + resourcePath.toStdString() + " cannot be read: "
                        + file.errorString().toStdString());
    const QByteArray bytes = file.readAll();
    try {
        return DecodeJpeg({reinterpret_cast<const unsigned char *>(bytes.constData()),
                           static_cast<std::size_t>(bytes.size())});
    } catch (const JpegError &error) {
        throw JpegError("The picture " + resourcePath.toStdString() + " cannot be decoded: " + error.what());
    }
}

// Qt's name for the rendering at twice the size: "background.jpg" -> "background@2x.jpg".
QString doubleSizeName(const QString &resourcePath)
{
    const QFileInfo info(resourcePath);
    return info.path() + QLatin1Char('/') + info.completeBaseName() + QLatin1String("@2x.") + info.suffix();
}

} // namespace

TImage::TImage(QWidget *parent)
    : QWidget(parent)
{
    // Opaque: the picture covers every pixel we draw, so Qt need not paint behind it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TImage::setPicture(const QString &resourcePath)
{
    QImage image = readPicture(resourcePath);
    QImage doubleSize;
    const QString doubleSizePath = doubleSizeName(resourcePath);
    if (qGuiApp && qGuiApp->devicePixelRatio() > 1.0 && QFile::exists(doubleSizePath)) {
        doubleSize = readPicture(doubleSizePath);
        doubleSize.setDevicePixelRatio(2.0);
    }
    m_image = image;
    m_doubleSize = doubleSize;
    m_rescaled = QImage();
    m_picture = resourcePath;
    update();
}

QImage TImage::imageAt(qreal devicePixelRatio)
{
    if (devicePixelRatio <= 1.0 || m_image.isNull())
        return m_image;
    if (devicePixelRatio == 2.0 && !m_doubleSize.isNull())
        return m_doubleSize;
    if (m_rescaled.devicePixelRatio() != devicePixelRatio) {
        // Down from the larger rendering where there is one: far sharper than up from the smaller.
        const QImage &source = m_doubleSize.isNull() ? m_image : m_doubleSize;
        const QSize size(qRound(m_image.width() * devicePixelRatio), qRound(m_image.height() * devicePixelRatio));
        m_rescaled = source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        m_rescaled.setDevicePixelRatio(devicePixelRatio);
    }
    return m_rescaled;
}

void TImage::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // The ratio of what is painted on (the window's backing store, or an image
    // that the widget is rendered into), not the widget's own.
    const QImage picture = imageAt(painter.paintEngine()->paintDevice()->devicePixelRatioF());
    painter.drawImage(QPoint(0, 0), picture);
    // Only where a picture smaller than the control leaves room.
    const QRect covered(QPoint(0, 0), picture.deviceIndependentSize().toSize());
    for (const QRect &uncovered : QRegion(event->rect()).subtracted(covered))
        painter.fillRect(uncovered, palette().window());
}
