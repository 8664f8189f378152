#pragma once
// Diagnostics of the window: start-up, port choice, the end of the program.
// Off by default; on with QT_LOGGING_RULES="lumivox.window.debug=true" (or "lumivox.*.debug=true").

#include <QLoggingCategory>

namespace lumivox {

inline const QLoggingCategory& lcWindow()
{
    static const QLoggingCategory category("lumivox.window", QtWarningMsg);
    return category;
}

}  // namespace lumivox
