#pragma once
// The colours of the day timeline's bars, shared by the window and the
// printed week plan.

#include <QColor>

namespace lumivox {

// After an up run the desktop background colour, after a down run black.
QColor timelineUpColour();
QColor timelineDownColour();

}  // namespace lumivox
