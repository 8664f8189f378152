#pragma once
// What the three programs do alike before their real work: Qt's own texts
// in German, and the options --help and --version.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class QCommandLineParser;
class QCoreApplication;
class QTranslator;

namespace lumivox {

// The exit code of a command line the program does not understand.
inline constexpr int kUsageExitCode = 64;

// Installs Qt's German translations of its base and serial-port modules on
// app, whatever the system's language, as the program's own texts are
// German. Returns the translators installed (none when Qt's translations
// are not on this machine).
QList<QTranslator*> installGermanQtTranslations(QCoreApplication& app);

// Keeps Qt's own messages (its "qt." categories, and the default one, which
// it uses for warnings such as a missing XDG_RUNTIME_DIR) off the terminal:
// they mean nothing to the user. Lumivox's own categories ("lumivox.") and
// fatal errors still reach standard error; so does everything when
// QT_LOGGING_RULES is set or LUMIVOX_DEBUG=1. Called first in main, before
// the application object is made.
void quietQtMessages();

// Names the program and its version for --version and the usage text. On
// Windows it also sets the console to UTF-8, so the German texts and the
// arrows of the lists arrive whole.
void setProgramIdentity(const char* name);

// Text as the programs write it to standard output and error: the
// terminal's coding, UTF-8 on Windows (see setProgramIdentity).
QByteArray terminalBytes(const QString& text);

// Adds --help (-h, -?) and --version to parser and reads args; not Qt's
// --help-all, whose options are Qt's, not the program's. Returns the exit
// code when the program ends here: 0 after the usage or the version on
// standard output, kUsageExitCode after a short message and the usage on
// standard error. Returns nothing when the program goes on.
std::optional<int> readCommandLine(QCommandLineParser& parser, const QStringList& args);

// The end of a wrong call found after reading the options: "program:
// message", the usage, kUsageExitCode.
int wrongUsage(const QCommandLineParser& parser, const QString& message);

}  // namespace lumivox
