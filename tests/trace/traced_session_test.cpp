// A short session on the simulated controller, traced into a file: the port
// opened, the polls both ways, a download with a frame whose check number is
// wrong, the bytes the link refuses and why; and lumivox-cli trace reads the
// file back.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSignalSpy>

#include "../link/sim_link.h"
#include "../link/wire_frames.h"
#include "cli/commands.h"
#include "serial/line_trace.h"
#include "session/settings_transfer.h"

using namespace lumivox;
using lumivox::testing::drain;
using lumivox::testing::readFile;
using lumivox::testing::withSum;

namespace {

struct TracedSession : ::testing::Test, lumivox::testing::SimLink {
    TransferWatch watch;
    QString path;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        image.initialise();
        makeLink();
        link->setWritesPortFile(false);
        link->setSendsLogRestart(false);
        path = dir.filePath(QStringLiteral("diagnose.txt"));
        // The trace in memory holds the tests before; the file starts with it.
        lineTrace().clear();
        ASSERT_TRUE(lineTrace().startFile(path)) << lineTrace().errorText().toStdString();
    }
    void TearDown() override { lineTrace().stopFile(); }

    // The lines of the file without their time stamps, in order.
    QStringList recorded() const
    {
        QStringList out;
        for (const QString& line : QString::fromUtf8(readFile(path)).split(u'\n', Qt::SkipEmptyParts))
            if (!line.startsWith(u'#'))
                out << line.mid(trace::kStampLength + 1);
        return out;
    }
    // The first of lines that begins with start; -1 when none does.
    static qsizetype find(const QStringList& lines, const QString& start)
    {
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines[i].startsWith(start))
                return i;
        return -1;
    }
};

}  // namespace

TEST_F(TracedSession, OpenPollsARejectedFrameAndADownloadGoIntoTheFile)
{
    ASSERT_TRUE(link->openComPort(1));
    comeUp();
    SettingsDownload download(*link, watch);
    QSignalSpy done(&download, &SettingsDownload::finished);
    ASSERT_TRUE(download.start());
    // A shading record of profile 0, motor 1 whose check number is one off;
    // the controller's own copy of it follows.
    std::string payload = withSum({0, 1, 1, 122, 15, 20, 244, 10});
    payload.replace(payload.rfind("413,"), 4, "414,");
    link->receive(QByteArray::fromStdString(ReplyFrame{"sbp", payload}.wire()));
    drain();
    ASSERT_EQ(done.size(), 1);
    EXPECT_TRUE(download.complete());
    link.reset();
    lineTrace().stopFile();

    const QStringList lines = recorded();
    const qsizetype opened = find(lines, QStringLiteral("* Geöffnet: "));
    const qsizetype polled = find(lines, QStringLiteral("→ sfi<CR>sdt<CR>sti<CR>skd<CR>smo<CR>"));
    const qsizetype answered = find(lines, QStringLiteral("← start_sfi5.509ende_"));
    const qsizetype cut = find(lines, QStringLiteral("* Rahmen: sfi sdt sti skd smo"));
    const qsizetype begun = find(lines, QStringLiteral("* Übertragung begonnen: Einstellungen lesen"));
    const qsizetype rejected = find(lines, QStringLiteral("* Rahmen verworfen: sbp – Prüfzahl falsch"));
    const qsizetype ended = find(lines, QStringLiteral("* Übertragung beendet: Einstellungen lesen, vollständig"));
    const qsizetype closed = find(lines, QStringLiteral("* Geschlossen"));
    const qsizetype last = find(lines, QStringLiteral("* Aufzeichnung beendet"));
    const QString all = lines.join(u'\n');
    for (qsizetype at : {opened, polled, answered, cut, begun, rejected, ended, closed, last})
        ASSERT_GE(at, 0) << all.toStdString();
    EXPECT_LT(opened, polled);
    EXPECT_LT(polled, answered);
    EXPECT_LT(answered, cut);
    EXPECT_LT(begun, rejected);
    EXPECT_LT(rejected, ended);
    EXPECT_LT(ended, closed);
    EXPECT_EQ(last, lines.size() - 1);

    // lumivox-cli trace counts what the file holds.
    ::testing::internal::CaptureStdout();
    const int exit = cli::runTrace({path});
    const QString summary = QString::fromStdString(::testing::internal::GetCapturedStdout());
    EXPECT_EQ(exit, 0);
    for (const char* expected : {"Verworfene Rahmen: 1\n", "Prüfzahl falsch\n",
                                 "Übertragungen: 1 begonnen, 1 beendet\n",
                                 "Schnittstelle: 1 geöffnet, 0 nicht geöffnet, 1 geschlossen, 0 Fehler"})
        EXPECT_TRUE(summary.contains(QString::fromUtf8(expected))) << expected << "\n" << summary.toStdString();
    EXPECT_TRUE(summary.contains(QRegularExpression(QStringLiteral("\n  sbp +[0-9]+\n")))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QRegularExpression(QStringLiteral("\n  smo +[2-9]\n")))) << summary.toStdString();
}

// Bytes the link throws away, each with its reason.
TEST_F(TracedSession, TheLinkSaysWhyItRefusesBytes)
{
    ASSERT_TRUE(link->openComPort(1));
    const struct {
        QByteArray bytes;
        QString line;
    } cases[] = {
        {"ende_start_sfi5.509ende_", QStringLiteral("* Rahmen verworfen: - – unvollständig, Anfang oder Ende fehlt")},
        {"start_abende_", QStringLiteral("* Rahmen verworfen: ab – Kennung ungültig")},
        {"start_skd1,x2,ende_", QStringLiteral("* Rahmen verworfen: skd – keine Zahl: „x2“")},
        {QByteArray(ReceiveBuffer::kLimit + 100, 'x'),
         QStringLiteral("* Rahmen verworfen: - – zu lang, %1 Bytes ohne Ende").arg(ReceiveBuffer::kLimit + 95)},
    };
    for (const auto& c : cases) {
        link->receive(c.bytes);
        QStringList lines;
        for (const QString& line : lineTrace().lastLines(6))
            lines << line.mid(trace::kStampLength + 1);
        EXPECT_TRUE(lines.contains(c.line)) << lines.join(u'\n').toStdString();
    }
}
