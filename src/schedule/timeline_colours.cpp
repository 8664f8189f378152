#include "schedule/timeline_colours.h"

namespace lumivox {

QColor timelineUpColour()
{
    return QColor(0x3A, 0x6E, 0xA5);   // the classic desktop background
}

QColor timelineDownColour()
{
    return Qt::black;
}

}  // namespace lumivox
