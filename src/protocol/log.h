#pragma once
// Diagnostics of the link: up and down, failures, the frames received.
// Off by default; on with QT_LOGGING_RULES="lumivox.link.debug=true" (or "lumivox.*.debug=true").

#include <QLoggingCategory>

namespace lumivox {

inline const QLoggingCategory& lcLink()
{
    static const QLoggingCategory category("lumivox.link", QtWarningMsg);
    return category;
}

}  // namespace lumivox
