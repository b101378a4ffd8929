#pragma once

class QWidget;

// Moves a top-level form so that its outer top-left corner stands where the
// form's layout declares it, in the dynamic property "designedPosition".
void PlaceAtDesignedPosition(QWidget *form);
