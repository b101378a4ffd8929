#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

// Draws a JPEG picture at its own size from the top-left corner: no scaling,
// no centring. The picture is named by a Qt resource path in the form's layout.
class TImage : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString picture READ picture WRITE setPicture)

public:
    explicit TImage(QWidget *parent = nullptr);

    QString picture() const { return m_picture; }
    // Throws JpegError, naming the resource, when it cannot be read or decoded.
    void setPicture(const QString &resourcePath);

    const QImage &image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_picture;
    QImage m_image;
};
