#include "TLabel.h"

void TLabel::setCaption(const QString &caption)
{
    if (caption == text())
        return;
    setText(caption);
    // The layout's fonts are set by style sheet, which only takes effect once
    // the label is polished; measure with the font that will be drawn.
    ensurePolished();
    resize(sizeHint());
}
