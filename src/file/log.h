#pragma once
// Diagnostics of settings files read and written.
// Off by default; on with QT_LOGGING_RULES="lumivox.file.debug=true" (or "lumivox.*.debug=true").

#include <QLoggingCategory>

namespace lumivox {
Q_DECLARE_LOGGING_CATEGORY(lcFile)
}  // namespace lumivox
