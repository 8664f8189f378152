#pragma once
// Diagnostics of the settings' keeping: the steps of the edit history and
// the snapshots of the service record. Off by default; on with
// QT_LOGGING_RULES="lumivox.tracking.debug=true".

#include <QLoggingCategory>

namespace lumivox {
Q_DECLARE_LOGGING_CATEGORY(lcTracking)
}  // namespace lumivox
