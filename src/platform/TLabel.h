#pragma once

#include <QLabel>

// A label that sizes itself to its caption, keeping its left and top edges,
// as the forms' layouts expect of every label. One with the property
// `announced` set is spoken by screen readers at every caption it is given.
class TLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString caption READ text WRITE setCaption)

public:
    using QLabel::QLabel;

    void setCaption(const QString &caption);
};
