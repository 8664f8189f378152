#pragma once
// A short report when the program dies of a fatal signal (or, on Windows, an
// exception nobody caught): version, platform, the last lines that went over
// the serial line and a backtrace where the platform gives one. Written from
// the signal handler itself, so only what was prepared beforehand goes in:
// the file's name, the header, and a fixed buffer of the line's last lines.

#include <QString>
#include <QStringList>
#include <cstddef>

namespace lumivox::crash {

// Under AddressSanitizer its own report on a fault says more, so the
// handlers stay out of its way.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kReportsSignals = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kReportsSignals = false;
#else
inline constexpr bool kReportsSignals = true;
#endif
#else
inline constexpr bool kReportsSignals = true;
#endif

// The folder of the reports below a data folder.
QString reportFolder(const QString& dataFolder);

// Installs the handlers; a report goes to folder (made now, so the handler
// need not). program names the program in the report.
void install(const QString& folder, const QString& program);

// The tail the next report carries: the last lines of the line's trace.
// Kept in a fixed buffer; a line longer than the buffer keeps its end.
void appendTail(const char* bytes, std::size_t size);

// Reports of earlier runs that no start has mentioned yet; they count as
// mentioned from now on.
QStringList unmentionedReports(const QString& folder);

// For tests: the path the next report would take.
QString reportPath();

}  // namespace lumivox::crash
