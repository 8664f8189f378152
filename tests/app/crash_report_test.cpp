// A fatal signal leaves a report with the program's version, the line's last
// lines and a backtrace; the next start mentions each report once.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>

#include "app/crash_report.h"

using namespace lumivox;

namespace {

#ifdef Q_OS_UNIX
TEST(CrashReport, AFatalSignalLeavesAReportWithTheLinesLastLines)
{
    if (!crash::kReportsSignals)
        GTEST_SKIP() << "the sanitizer reports faults itself";
    // Forked: the child keeps the report path prepared here.
    GTEST_FLAG_SET(death_test_style, "fast");
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    const QString folder = crash::reportFolder(data.path());
    crash::install(folder, QStringLiteral("lumivox"));
    // More than the buffer holds: the oldest bytes go, the newest stay.
    const std::string old(40 * 1024, 'a');
    crash::appendTail(old.data(), old.size());
    const char* last = "12:00:01.250 \xe2\x86\x90 skd 21;7;999<CR>\n";
    crash::appendTail(last, std::strlen(last));
    const QString report = crash::reportPath();
    EXPECT_EXIT(std::raise(SIGSEGV), ::testing::KilledBySignal(SIGSEGV), "");

    QFile file(report);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << report.toStdString();
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.startsWith("Lumivox-Absturzbericht\nlumivox ")) << text.left(200).toStdString();
    EXPECT_TRUE(text.contains("Signal: 11\n"));
    EXPECT_TRUE(text.contains(QByteArray(last)));
    EXPECT_FALSE(text.contains(QByteArray(40 * 1024 - 1, 'a')));
    EXPECT_TRUE(text.contains("Aufrufe:\n"));

    // The next start mentions it once, then no more; its own report-to-be is
    // never one of them.
    crash::install(folder, QStringLiteral("lumivox-cli"));
    EXPECT_EQ(crash::unmentionedReports(folder), QStringList{report});
    EXPECT_TRUE(crash::unmentionedReports(folder).isEmpty());
}
#endif

TEST(CrashReport, AGarbledListOfMentionedReportsHidesNothingNew)
{
    QTemporaryDir data;
    const QString folder = crash::reportFolder(data.path());
    QDir().mkpath(folder);
    QFile list(folder + QStringLiteral("/gemeldet.txt"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write(QByteArray("\xff\xfe\0\0 garbage\n", 14));
    list.close();
    QFile report(folder + QStringLiteral("/lumivox 2026-12-13 11-56-00 4711.txt"));
    ASSERT_TRUE(report.open(QIODevice::WriteOnly));
    report.close();
    EXPECT_EQ(crash::unmentionedReports(folder).size(), 1);
}

}  // namespace
