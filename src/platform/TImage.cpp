#include "TImage.h"

#include "JpegDecoder.h"

#include <QFile>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

TImage::TImage(QWidget *parent)
    : QWidget(parent)
{
    // Opaque: the picture covers every pixel we draw, so Qt need not paint behind it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TImage::setPicture(const QString &resourcePath)
{
    QFile file(resourcePath);
    if (!file.open(QIODevice::ReadOnly))
        throw JpegError("The picture " + resourcePath.toStdString() + " cannot be read: "
                        + file.errorString().toStdString());
    const QByteArray bytes = file.readAll();

    DecodedPicture decoded;
    try {
        decoded = DecodeJpeg({reinterpret_cast<const unsigned char *>(bytes.constData()),
                              static_cast<std::size_t>(bytes.size())});
    } catch (const JpegError &error) {
        throw JpegError("The picture " + resourcePath.toStdString() + " cannot be decoded: " + error.what());
    }

    QImage image(decoded.width, decoded.height, QImage::Format_RGB888);
    for (int y = 0; y < decoded.height; ++y)
        std::copy_n(decoded.rgb.data() + std::size_t(y) * decoded.width * 3, decoded.width * 3, image.scanLine(y));
    // Converted once to the format of the window's backing store, not on every paint.
    m_image = image.convertToFormat(QImage::Format_RGB32);
    m_picture = resourcePath;
    update();
}

void TImage::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().window());
    painter.drawImage(QPoint(0, 0), m_image);
}
