#pragma once
// Diagnostics of the serial line: opening, closing, faults of the port.
// Off by default; on with QT_LOGGING_RULES="lumivox.serial.debug=true" (or "lumivox.*.debug=true").

#include <QLoggingCategory>

namespace lumivox {
Q_DECLARE_LOGGING_CATEGORY(lcSerial)
}  // namespace lumivox
