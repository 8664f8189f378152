#pragma once
// Diagnostics of the window: start-up, port choice, the end of the program.
// Off by default; on with QT_LOGGING_RULES="lumivox.window.debug=true" (or "lumivox.*.debug=true").

#include <QLoggingCategory>

namespace lumivox {
Q_DECLARE_LOGGING_CATEGORY(lcWindow)
}  // namespace lumivox
