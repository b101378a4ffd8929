#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

// Draws a JPEG picture at its own size from the top-left corner: no scaling,
// no centring. The picture is named by a Qt resource path in the form's layout.
// On a screen of a higher device pixel ratio it draws the twice-as-large
// rendering beside it ("name@2x.jpg") where there is one, smoothly rescaled
// for a fractional ratio, so that the picture stays as sharp as the texts.
class TImage : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString picture READ picture WRITE setPicture)

public:
    explicit TImage(QWidget *parent = nullptr);

    QString picture() const { return m_picture; }
    // Throws JpegError, naming the resource, when it cannot be read or decoded.
    // The larger picture is read only when a screen of a ratio above 1 exists.
    void setPicture(const QString &resourcePath);

    const QImage &image() const { return m_image; }
    // The picture drawn at a device pixel ratio, with that ratio set.
    QImage imageAt(qreal devicePixelRatio);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_picture;
    QImage m_image;
    QImage m_doubleSize;
    QImage m_rescaled;
};
