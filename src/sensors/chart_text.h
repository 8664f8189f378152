#pragma once
// Numbers, times and dates as the chart and its cursor write them.

#include <QString>
#include <cstdint>

#include "sensors/sensor_csv.h"

namespace lumivox::sensors {

inline QString decimal(double v, int decimals)
{
    return QString::number(v, 'f', decimals).replace(QLatin1Char('.'), QLatin1Char(','));
}

inline QString clock(int64_t msecs, int offset, bool seconds)
{
    const QString iso = QString::fromStdString(isoTime(msecs, offset));   // "YYYY-MM-DDTHH:MM:SS+hh:mm"
    return iso.mid(11, seconds ? 8 : 5);
}

inline QString day(int64_t msecs, int offset)
{
    const QString iso = QString::fromStdString(isoTime(msecs, offset));
    return iso.mid(8, 2) + QLatin1Char('.') + iso.mid(5, 2) + QLatin1Char('.') + iso.mid(0, 4);
}

}  // namespace lumivox::sensors
