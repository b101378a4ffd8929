#include "TLabel.h"

#include "Accessibility.h"

#include <QAccessible>

void TLabel::setCaption(const QString &caption)
{
    if (caption != text()) {
        setText(caption);
        // The layout's fonts are set by style sheet, which only takes effect once
        // the label is polished; measure with the font that will be drawn.
        ensurePolished();
        resize(sizeHint());
    }
    // Screen readers speak an announced label as it is shown (Accessibility.h),
    // so it is shown to them anew with every caption that says something: the
    // same answer twice is spoken twice.
    if (property(AnnouncedProperty).toBool() && !caption.isEmpty() && isVisible()) {
        QAccessibleEvent shown(this, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    }
}
