// The line trace on its own: how bytes look in it, how lines are joined and
// cut, the ring's bound, and the file with its size cap and its failures.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "serial/line_trace.h"

using namespace lumivox;

namespace {

// A trace on a clock the test moves, from 2 May 2024, 14:03:11.123.
struct Trace : ::testing::Test {
    LineTrace trace;
    qint64 now = QDateTime(QDate(2024, 5, 2), QTime(14, 3, 11, 123)).toMSecsSinceEpoch();
    QTemporaryDir dir;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        trace.setClock([this] { return now; });
    }
    QStringList lines() const { return trace.lastLines(1000); }
    QByteArray file(const QString& path) const
    {
        // Line ends as Windows' editors want them there: the same lines.
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll().replace("\r\n", "\n") : QByteArray();
    }
};

}  // namespace

TEST(TraceVisible, EveryByteHasOneFormAndReadersSeeControls)
{
    const struct {
        QByteArray bytes;
        QString shown;
    } cases[] = {
        {"\r", QStringLiteral("<CR>")},
        {"\n", QStringLiteral("<LF>")},
        {"\x11", QStringLiteral("<XON>")},
        {"\x13", QStringLiteral("<XOFF>")},
        {QByteArray(1, '\0'), QStringLiteral("<NUL>")},
        {"\x1b", QStringLiteral("<ESC>")},
        {"\xff", QStringLiteral("<FF>")},
        {"\x01\x09\x1f", QStringLiteral("\\x01\\x09\\x1F")},
        {"\x7f\x80\x9f", QStringLiteral("\\x7F\\x80\\x9F")},
        // No-break space and soft hyphen would look like nothing.
        {"\xa0\xad", QStringLiteral("\\xA0\\xAD")},
        // Windows-1252 letters of the controller's motor names.
        {"K\xfc" "che \xe4\xdf\xb0", QStringLiteral("Küche äß°")},
        {"start_sfi5.509ende_", QStringLiteral("start_sfi5.509ende_")},
        // The characters that begin a shown form are shown too: the text
        // "<CR>" never reads like a carriage return.
        {"<CR>\\x41", QStringLiteral("\\x3CCR>\\x5Cx41")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LineTrace::visible(c.bytes), c.shown) << c.bytes.toHex().constData();

    QSet<QString> forms;
    for (int b = 0; b < 256; ++b)
        forms.insert(LineTrace::visible(QByteArray(1, static_cast<char>(b))));
    EXPECT_EQ(forms.size(), 256);

    EXPECT_EQ(LineTrace::visibleText(QStringLiteral("Fehler\r\nam Port")), QStringLiteral("Fehler<CR><LF>am Port"));
    EXPECT_EQ(LineTrace::tagText("sfi"), QStringLiteral("sfi"));
    EXPECT_EQ(LineTrace::tagText(""), QStringLiteral("-"));
    EXPECT_EQ(LineTrace::tagText("a b\xfc"), QStringLiteral("a\\x20b\\xFC"));
    EXPECT_EQ(LineTrace::sizeText(20LL << 20), QStringLiteral("20 MiB"));
    EXPECT_EQ(LineTrace::sizeText(4096), QStringLiteral("4 KiB"));
    EXPECT_EQ(LineTrace::sizeText(1000), QStringLiteral("1000 Bytes"));
}

// A burst is one line: it ends with a pause, a change of direction, an
// event or its length; the frames cut from it follow in a line of their own.
TEST_F(Trace, BurstsJoinIntoLinesWithTheirFrames)
{
    trace.sent("sfi\r");
    now += 1;
    trace.sent("sdt\r");
    now += 5;
    trace.received("start_sfi5.5");
    now += 15;
    trace.received("09ende_start_s");
    trace.frameCut("sfi");
    now += 10;
    trace.received("dtende_");
    trace.frameCut("sdt");
    now += LineTrace::kBurstPauseMs + 1;
    trace.received("start_");
    trace.error(QStringLiteral("Gerät nicht mehr vorhanden"));
    now += 1000;
    trace.received(QByteArray(200, 'x'));

    EXPECT_EQ(lines(), (QStringList{
                           QStringLiteral("14:03:11.123 * Datum: 02.05.2024"),
                           QStringLiteral("14:03:11.123 → sfi<CR>sdt<CR>"),
                           QStringLiteral("14:03:11.129 ← start_sfi5.509ende_start_sdtende_"),
                           QStringLiteral("14:03:11.144 * Rahmen: sfi sdt"),
                           QStringLiteral("14:03:11.175 ← start_"),
                           QStringLiteral("14:03:11.175 * Fehler: Gerät nicht mehr vorhanden"),
                           QStringLiteral("14:03:12.175 ← ") + QString(LineTrace::kBurstBytes, u'x'),
                           QStringLiteral("14:03:12.175 ← ") + QString(200 - LineTrace::kBurstBytes, u'x'),
                       }));

    // A new day begins with its date.
    now = QDateTime(QDate(2024, 5, 3), QTime(0, 0, 1)).toMSecsSinceEpoch();
    trace.opened(QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(trace.lastLines(2), (QStringList{QStringLiteral("00:00:01.000 * Datum: 03.05.2024"),
                                               QStringLiteral("00:00:01.000 * Geöffnet: /dev/ttyUSB0")}));
}

TEST_F(Trace, TheRingKeepsTheNewestLinesWithinItsBounds)
{
    trace.setRingLimits(10, 1 << 20);
    for (int i = 1; i <= 25; ++i)
        trace.event(QStringLiteral("Ereignis %1").arg(i));
    QStringList kept = lines();
    ASSERT_EQ(kept.size(), 10);
    EXPECT_TRUE(kept.front().endsWith(QStringLiteral("Ereignis 16")));
    EXPECT_TRUE(kept.back().endsWith(QStringLiteral("Ereignis 25")));
    EXPECT_EQ(trace.lastLines(3).size(), 3);
    EXPECT_TRUE(trace.lastLines(0).isEmpty());

    // A line still being joined is the newest.
    trace.received("start_");
    EXPECT_EQ(trace.lastLines(2).back(), QStringLiteral("14:03:11.123 ← start_"));
    EXPECT_EQ(trace.lastLines(1).size(), 1);

    // Long lines: the characters bound it too.
    trace.setRingLimits(1000, 2000);
    for (int i = 0; i < 100; ++i)
        trace.received(QByteArray(LineTrace::kBurstBytes, '\x01'));
    qsizetype chars = 0;
    kept = lines();
    for (const QString& line : kept)
        chars += line.size();
    EXPECT_LE(chars - kept.back().size(), 2000);
    EXPECT_GE(kept.size(), 2);
}

TEST_F(Trace, TheFileGetsAHeaderWhatTheRingHeldAndAClosingLine)
{
    trace.opened(QStringLiteral("COM3"));
    const QString path = dir.filePath(QStringLiteral("diagnose.txt"));
    QSignalSpy changed(&trace, &LineTrace::recordingChanged);
    ASSERT_TRUE(trace.startFile(path)) << trace.errorText().toStdString();
    EXPECT_TRUE(trace.recording());
    EXPECT_EQ(trace.filePath(), path);
    now += 2;
    trace.sent("smo\r");
    trace.stopFile();
    EXPECT_FALSE(trace.recording());
    ASSERT_EQ(changed.size(), 2);
    EXPECT_TRUE(changed.at(0).at(0).toBool());
    EXPECT_FALSE(changed.at(1).at(0).toBool());

    const QStringList text = QString::fromUtf8(file(path)).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GE(text.size(), 9);
    EXPECT_EQ(text[0], QStringLiteral("# Lumivox Diagnose-Aufzeichnung"));
    EXPECT_TRUE(text[1].startsWith(QStringLiteral("# Beginn: 02.05.2024 14:03:11"))) << text[1].toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("14:03:11.123 * Geöffnet: COM3")));
    const qsizetype opened = text.indexOf(QStringLiteral("14:03:11.123 * Geöffnet: COM3"));
    EXPECT_EQ(text.indexOf(QStringLiteral("# Aufzeichnung:")), opened + 1);
    EXPECT_EQ(text.mid(text.size() - 3), (QStringList{QStringLiteral("14:03:11.125 * Datum: 02.05.2024"),
                                                      QStringLiteral("14:03:11.125 → smo<CR>"),
                                                      QStringLiteral("14:03:11.125 * Aufzeichnung beendet")}));
    // Nothing more goes into it.
    const qint64 size = QFileInfo(path).size();
    trace.event(QStringLiteral("danach"));
    EXPECT_EQ(QFileInfo(path).size(), size);
}

TEST_F(Trace, TheFileStopsAtItsSizeWithALineThatSaysSo)
{
    // What the ring holds goes in first, but leaves the recording room.
    for (int i = 0; i < 200; ++i)
        trace.event(QStringLiteral("vorher %1").arg(i));
    trace.setFileLimit(4096);
    const QString path = dir.filePath(QStringLiteral("klein.txt"));
    QSignalSpy ended(&trace, &LineTrace::recordingEnded);
    ASSERT_TRUE(trace.startFile(path)) << trace.errorText().toStdString();
    EXPECT_TRUE(trace.recording());
    EXPECT_LT(QFileInfo(path).size(), 2048);
    EXPECT_TRUE(file(path).contains("* vorher 199\n# Aufzeichnung:\n"));
    for (int i = 0; i < 200; ++i) {
        now += 50;
        trace.received("start_skd0,19,4,19,19,11,2,11,11,6,6,0,0,2,0,71,ende_");
        trace.frameCut("skd");
    }
    EXPECT_FALSE(trace.recording());
    ASSERT_EQ(ended.size(), 1);
    const QString message = ended.at(0).at(0).toString();
    EXPECT_TRUE(message.contains(QStringLiteral("4 KiB"))) << message.toStdString();
    const QByteArray bytes = file(path);
    EXPECT_LE(bytes.size(), 4096);
    EXPECT_GT(bytes.size(), 3500);
    const QStringList text = QString::fromUtf8(bytes).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(text.back().endsWith(QStringLiteral(" * Aufzeichnung beendet: Größe von 4 KiB erreicht")))
        << text.back().toStdString();
    // The ring goes on.
    EXPECT_TRUE(trace.lastLines(1).front().contains(QStringLiteral("skd")));
}

// A file that cannot be written: a message, no recording, and the trace in
// memory goes on.
TEST_F(Trace, AFileThatCannotBeWrittenGivesAMessage)
{
    const struct {
        QString path;
        QString says;
    } cases[] = {
        {dir.path(), QStringLiteral("ist ein Ordner, keine Datei")},
        {dir.filePath(QStringLiteral("fehlt/diagnose.txt")), QStringLiteral("nicht vorhanden")},
#ifdef Q_OS_LINUX
        // The header already finds the disk full.
        {QStringLiteral("/dev/full"), QStringLiteral("lässt sich nicht schreiben (kein Platz mehr")},
#endif
    };
    for (const auto& c : cases) {
        QSignalSpy changed(&trace, &LineTrace::recordingChanged);
        EXPECT_FALSE(trace.startFile(c.path)) << c.path.toStdString();
        EXPECT_FALSE(trace.recording());
        EXPECT_TRUE(trace.errorText().contains(c.says)) << trace.errorText().toStdString();
        EXPECT_TRUE(trace.errorText().contains(QDir::toNativeSeparators(c.path))) << trace.errorText().toStdString();
        EXPECT_TRUE(changed.isEmpty());
        trace.event(QStringLiteral("weiter"));
        EXPECT_TRUE(trace.lastLines(1).front().endsWith(QStringLiteral("weiter")));
    }
}

// A recording that runs stays when another file cannot be started.
TEST_F(Trace, ARecordingGoesOnWhenAnotherFileCannotBeStarted)
{
    const QString path = dir.filePath(QStringLiteral("gut.txt"));
    ASSERT_TRUE(trace.startFile(path));
    EXPECT_FALSE(trace.startFile(dir.path()));
    EXPECT_TRUE(trace.recording());
    EXPECT_EQ(trace.filePath(), path);
    trace.event(QStringLiteral("weiter"));
    trace.stopFile();
    EXPECT_TRUE(file(path).contains("* weiter\n"));
}
