#include <QDate>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <cstdio>

#include "cli/commands.h"
#include "core/text.h"
#include "file/settings_io.h"
#include "schedule/week_plan.h"

namespace lumivox::cli {

namespace {

// The PNG is the PDF's A4 page at this resolution, inside the same margins.
constexpr int kPngDpi = 150;
constexpr double kPageMm[2] = {210, 297};
constexpr double kMarginMm[2] = {12, 10};

bool writeWeekPlanPng(const QString& path, const SettingsImage& image, const WeekPlanHeader& header, QString* error)
{
    const double dotsPerMm = kPngDpi / 25.4;
    QImage page(qRound(kPageMm[0] * dotsPerMm), qRound(kPageMm[1] * dotsPerMm), QImage::Format_RGB32);
    page.setDotsPerMeterX(qRound(dotsPerMm * 1000));
    page.setDotsPerMeterY(qRound(dotsPerMm * 1000));
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        painter.translate(kMarginMm[0] * dotsPerMm, kMarginMm[1] * dotsPerMm);
        paintWeekPlan(painter, image, header);
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    if (!page.save(&file, "PNG")) {
        *error = QStringLiteral("Das Bild kann nicht geschrieben werden");
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

}  // namespace

// plan QUELLE.vsz ZIEL.pdf|ZIEL.png: the week plan of a settings file as a
// one-page A4 PDF or a PNG of that page, headed with the file's name and
// today's date; 0 written, 1 not, 3 written from a file that ends early (as
// check warns), 64 a target of another kind.
int runPlan(const QStringList& args)
{
    if (args.size() != 2) {
        return wrongCall(usage::kPlan);
    }
    // Named by what it will hold: a PDF in "x.png" would open nowhere.
    const QString suffix = QFileInfo(args[1]).suffix().toLower();
    const bool png = suffix == QLatin1String("png");
    if (!png && suffix != QLatin1String("pdf"))
        return wrongCall(usage::kPlan, QStringLiteral("%1: der Name muss auf .pdf oder .png enden").arg(args[1]));
    SettingsImage image;
    SettingsFileSummary summary;
    if (!loadForCommand(args[0], image, &summary))
        return 1;
    const WeekPlanHeader header{QFileInfo(args[0]).fileName(), QDate::currentDate()};
    QString message;
    if (!(png ? writeWeekPlanPng(args[1], image, header, &message)
              : writeWeekPlanPdf(args[1], image, header, &message))) {
        printFailure(args[1] + QStringLiteral(": ") + message);
        return 1;
    }
    if (summary.complete)
        return 0;
    // Its week may be half empty: the owner must not take it for the whole.
    printLine(stderr, cutOffWarning(args[0], summary));
    return 3;
}

}  // namespace lumivox::cli
