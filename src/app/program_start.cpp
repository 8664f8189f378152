/*
 * Shared start-up steps for the programs. A message handler passes on only lumivox categories and
 * fatal messages, and Qt's German translators are installed. The console coding and the
 * application name and version are set, and the command line is read, which either ends the
 * program with an exit code or lets it go on. Every terminal write goes through terminalBytes, so
 * its bytes match the coding that setProgramIdentity picks on Windows. quietQtMessages keeps the
 * previous handler and forwards to it, so it has to be installed before the messages it should
 * filter.
 */
#include "app/program_start.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstdio>
#include <cstring>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

#ifndef LUMIVOX_VERSION
#define LUMIVOX_VERSION "0"
#endif

namespace lumivox {

namespace {

void print(FILE* stream, const QString& text)
{
    // fputs needs a NUL-terminated buffer; the temporary QByteArray from terminalBytes lives until
    // the end of this full expression, so constData stays valid during the call.
    std::fputs(terminalBytes(text).constData(), stream);
}

// The handler that was active before quietQtMessages ran; quietHandler forwards to it and drops
// every message while it is still null.
QtMessageHandler qtHandler = nullptr;

// Lumivox's own categories, and what ends the program.
bool showsMessage(QtMsgType type, const char* category)
{
    // Compares the first 8 characters, the length of "lumivox.", so "lumivox.link" passes while
    // "qt.qpa" or a null category does not; fatal messages pass whatever their category.
    return type == QtFatalMsg || (category && std::strncmp(category, "lumivox.", 8) == 0);
}

void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (qtHandler && showsMessage(type, context.category))
        qtHandler(type, context, message);
}

}  // namespace

void quietQtMessages()
{
    // With either variable set, the previous handler stays in place and every message reaches
    // standard error.
    if (qEnvironmentVariableIsSet("QT_LOGGING_RULES") || qEnvironmentVariable("LUMIVOX_DEBUG") == QLatin1String("1"))
        return;
    qtHandler = qInstallMessageHandler(quietHandler);
}

QList<QTranslator*> installGermanQtTranslations(QCoreApplication& app)
{
    QList<QTranslator*> installed;
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Each module gets its own translator; a failed load or install deletes it, so the returned
    // list holds only translators that are active on app.
    for (const char* module : {"qtbase", "qtserialport"}) {
        auto* translator = new QTranslator(&app);
        if (translator->load(QLocale(QLocale::German, QLocale::Germany), QString::fromLatin1(module),
                             QStringLiteral("_"), dir)
            && QCoreApplication::installTranslator(translator)) {
            installed.push_back(translator);
        } else {
            delete translator;
        }
    }
    return installed;
}

QByteArray terminalBytes(const QString& text)
{
#ifdef Q_OS_WIN
    return text.toUtf8();
#else
    return text.toLocal8Bit();
#endif
}

void setProgramIdentity(const char* name)
{
#ifdef Q_OS_WIN
    SetConsoleOutputCP(CP_UTF8);
#endif
    QCoreApplication::setApplicationName(QString::fromLatin1(name));
    QCoreApplication::setApplicationVersion(QStringLiteral(LUMIVOX_VERSION));
}

std::optional<int> readCommandLine(QCommandLineParser& parser, const QStringList& args)
{
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("?"), QStringLiteral("help")},
                                  QStringLiteral("Zeigt diese Hilfe an."));
    parser.addOption(help);
    const QCommandLineOption version = parser.addVersionOption();
    // An unknown option or a missing value ends here with the parser's error text, the usage and
    // kUsageExitCode.
    if (!parser.parse(args))
        return wrongUsage(parser, parser.errorText());
    if (parser.isSet(help)) {
        print(stdout, parser.helpText());
        return 0;
    }
    if (parser.isSet(version)) {
        print(stdout, QCoreApplication::applicationName() + QLatin1Char(' ') + QCoreApplication::applicationVersion()
                          + QLatin1Char('\n'));
        return 0;
    }
    return std::nullopt;
}

int wrongUsage(const QCommandLineParser& parser, const QString& message)
{
    print(stderr, QCoreApplication::applicationName() + QStringLiteral(": ") + message + QLatin1Char('\n'));
    print(stderr, parser.helpText());
    return kUsageExitCode;
}

}  // namespace lumivox
