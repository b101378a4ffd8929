#include "TImage.h"

#include "JpegDecoder.h"

#include <QFile>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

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

    // The image takes the decoded pixels over rather than copying them.
    auto *pixels = new std::vector<std::uint32_t>(std::move(decoded.pixels));
    m_image = QImage(
        reinterpret_cast<uchar *>(pixels->data()), decoded.width, decoded.height, decoded.width * 4,
        QImage::Format_RGB32, [](void *owned) { delete static_cast<std::vector<std::uint32_t> *>(owned); }, pixels);
    m_picture = resourcePath;
    update();
}

void TImage::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), m_image);
    // Only where a picture smaller than the control leaves room.
    for (const QRect &uncovered : QRegion(event->rect()).subtracted(m_image.rect()))
        painter.fillRect(uncovered, palette().window());
}
