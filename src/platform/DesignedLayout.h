#pragma once

class QWidget;

// Applies the two parts of a form's layout that Designer's own properties
// cannot say, each declared in the .ui file as a dynamic property:
//  - "designedPosition" (a point) on the form: where its outer top-left
//    corner stands on the screen;
//  - "fontPixelSize" (a number) on the form or a control: the em height of
//    its font in pixels (Designer's fonts have whole points only).
// The form's own size comes first, so that controls without a size of their
// own take it from the form.
void ApplyDesignedLayout(QWidget *form);
