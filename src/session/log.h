#pragma once
// Diagnostics of downloads, uploads and the logbook.
// Off by default; on with QT_LOGGING_RULES="lumivox.transfer.debug=true" (or "lumivox.*.debug=true").

#include <QLoggingCategory>

namespace lumivox {
Q_DECLARE_LOGGING_CATEGORY(lcTransfer)
}  // namespace lumivox
