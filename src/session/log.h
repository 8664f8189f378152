#pragma once
// Diagnostics of downloads, uploads and the logbook.
// Off by default; on with QT_LOGGING_RULES="lumivox.transfer.debug=true" (or "lumivox.*.debug=true").

#include <QLoggingCategory>

namespace lumivox {

inline const QLoggingCategory& lcTransfer()
{
    static const QLoggingCategory category("lumivox.transfer", QtWarningMsg);
    return category;
}

}  // namespace lumivox
