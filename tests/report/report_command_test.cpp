// lumivox-cli report: the commissioning report of docs/wintergarten.vsz,
// read back from the PDF with pdftotext.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "cli/commands.h"
#include "core/record_words.h"
#include "core/text.h"
#include "file/settings_diff.h"
#include "file/settings_io.h"

using namespace lumivox;

namespace {

// Runs cli::runReport with the arguments the report command takes on the wintergarten settings
// file, then checks the PDF's text through pdftotext, the exit codes and what was said on stderr.
// The fixture points LUMIVOX_DATA_DIR at a temporary folder for each test and puts the earlier
// value back afterwards, and skips when pdftotext is not installed. report() captures stderr
// around each run into err, so every case can look for its message there.
const QString kWintergarten = QStringLiteral(LUMIVOX_TEST_DATA "/../../docs/wintergarten.vsz");

struct ReportCommand : ::testing::Test {
    QTemporaryDir dir;
    QTemporaryDir data;
    // Read when the fixture is built, before SetUp replaces the variable, so TearDown can put it
    // back.
    QByteArray previousData = qgetenv("LUMIVOX_DATA_DIR");
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid() && data.isValid());
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            GTEST_SKIP() << "pdftotext is not installed";
        qputenv("LUMIVOX_DATA_DIR", data.path().toLocal8Bit());
    }
    void TearDown() override { qputenv("LUMIVOX_DATA_DIR", previousData); }
    QString file(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    // The PDF's text, lines joined as pdftotext lays them out.
    QString text(const QString& pdf) const
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        // Waits at most 30 seconds; whatever pdftotext wrote by then is returned.
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    int report(const QStringList& args)
    {
        ::testing::internal::CaptureStderr();
        const int rc = cli::runReport(args);
        err = ::testing::internal::GetCapturedStderr();
        return rc;
    }
    std::string err;
};

}  // namespace

TEST_F(ReportCommand, HoldsEverySettingAndWhatChanged)
{
    SettingsImage image;
    image.initialise();
    QString message;
    ASSERT_TRUE(loadSettingsFile(kWintergarten, image, &message)) << message.toStdString();
    // A second file: the earlier visit, with two records otherwise.
    SettingsImage earlier = image;
    // The earlier state differs in one shading temperature and one motor name, so the report's
    // change section has two records to name.
    earlier.Beschattung[0][1].Temperatur -= 2;
    earlier.MotorNamen[3] = "Oberlicht";
    ASSERT_TRUE(saveSettingsFile(file("earlier.vsz"), earlier, &message));

    // Input file, output PDF, an earlier file to compare with, and the installer's name for the
    // report's head.
    ASSERT_EQ(report({kWintergarten, file("report.pdf"), "--compare", file("earlier.vsz"), "--installer",
                      "Max Monteur, Rollladen Meier GmbH"}),
              0)
        << err;
    const QString pdf = text(file("report.pdf"));
    QStringList wanted;
    for (int m = 0; m < kMotors; ++m)
        wanted << fromWindows1252(image.MotorNamen[m]).trimmed();
    // Every switching time of Monday.
    for (int m = 0; m < kMotors; ++m)
        for (int n = 0; n < kNumbers; ++n)
            if (image.Schaltzeit[0][m][n].Uhrzeit > 0)
                wanted << QString::fromStdString(words::switchingTime(image.Schaltzeit[0][m][n])).left(5);
    // No controller type is known from a file, so the report says the type is unknown; "Seite 1
    // von" is the start of the page count.
    wanted << QStringLiteral("Temperatur") << QStringLiteral("°C") << QStringLiteral("Max Monteur, Rollladen Meier GmbH")
           << QStringLiteral("Steuerungstyp: unbekannt") << QStringLiteral("Seite 1 von");
    // Every record that differs from the earlier file must be named in the report.
    for (const SettingsDifference& d : compareSettings(earlier, image))
        wanted << QString::fromStdString(d.place);
    for (const QString& w : wanted)
        EXPECT_TRUE(pdf.contains(w)) << w.toStdString();
}

TEST_F(ReportCommand, BadInputSaysWhatIsWrong)
{
    QFile cut(file("cut.vsz"));
    QFile whole(kWintergarten);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly) && cut.open(QIODevice::WriteOnly));
    // The first 6000 bytes of the file make a settings file that ends too early.
    cut.write(whole.read(6000));
    cut.close();
    QFile notLogbook(file("x.vlf"));
    ASSERT_TRUE(notLogbook.open(QIODevice::WriteOnly));
    notLogbook.write("kein Logbuch\n");
    notLogbook.close();
    const struct {
        const char* what;
        QStringList args;
        int rc;
        const char* said;
    } cases[] = {
        {"a cut-off file", {file("cut.vsz"), file("a.pdf")}, 3, "endet vorzeitig"},
        {"a logbook that is none", {kWintergarten, file("b.pdf"), "--logbook", file("x.vlf")}, 2, "keine Logbuch-Datei"},
        {"an unknown id", {"abcdef", file("c.pdf")}, 1, "weder eine Datei noch die Kennung"},
        {"a folder that is not there", {kWintergarten, file("fehlt/d.pdf")}, 1, "d.pdf"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(report(c.args), c.rc) << c.what << err;
        EXPECT_NE(err.find(c.said), std::string::npos) << c.what << err;
    }
    // A file that ends too early still gives a report, while a bad logbook stops the run before
    // any PDF is written.
    EXPECT_TRUE(QFile::exists(file("a.pdf")));
    EXPECT_FALSE(QFile::exists(file("b.pdf")));
}
