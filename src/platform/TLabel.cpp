#include "TLabel.h"

#include <QEvent>

void TLabel::setCaption(const QString &caption)
{
    if (caption == text())
        return;
    setText(caption);
    resize(sizeHint());
}

void TLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        resize(sizeHint());
}
