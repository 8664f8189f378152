#pragma once
// Diagnostics of the link: up and down, failures, the frames received.
// Off by default; on with QT_LOGGING_RULES="lumivox.link.debug=true" (or "lumivox.*.debug=true").

#include <QLoggingCategory>

namespace lumivox {
Q_DECLARE_LOGGING_CATEGORY(lcLink)
}  // namespace lumivox
