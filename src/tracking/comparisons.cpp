/*
 * Fills the compare view with a second settings image (from a file, a snapshot, the controller or
 * the defaults) and takes the checked differences back into the window's image. Every source ends
 * in show, which creates the view on first use, connects it to takeOver and keeps the other side's
 * label. Reading the controller is started here and returns later through showController. takeOver
 * refuses during a transfer, closes earlier edits as their own step, applies the rows, records
 * them as one named step, redraws and compares again.
 */
#include "tracking/comparisons.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include "core/text.h"
#include "file/settings_io.h"
#include "history/compare_view.h"
#include "widgets/dialogs.h"
#include "tracking/edit_history.h"

namespace lumivox {

Comparisons::Comparisons(Window window) : window_(std::move(window)) {}

Comparisons::~Comparisons()
{
    // view_ is a QPointer, so once the view has been destroyed elsewhere this deletes a null
    // pointer and does nothing.
    delete view_;
}

CompareView* Comparisons::view() const
{
    return view_;
}

bool Comparisons::load(const QString& path, SettingsImage& into)
{
    into.initialise();
    QString message;
    if (loadSettingsFile(path, into, &message))
        return true;
    // A missing file gets a message naming its path in native separators; any other failure shows
    // loadSettingsFile's own message.
    window_.dialogs.error(message == QLatin1String(kFileNotFound)
                              ? QStringLiteral("%1 kann nicht gelesen werden.").arg(QDir::toNativeSeparators(path))
                              : message);
    return false;
}

void Comparisons::withFile()
{
    const QString filter = QStringLiteral("Virelta Schaltzeiten (*.vsz)|*.vsz");
    const QString path = window_.dialogs.openFileName(filter);
    if (path.isEmpty())
        return;
    SettingsImage other;
    if (!load(path, other))
        return;
    normalizeGroupMasks(other);   // as a load into the window takes them
    const QFileInfo info(path);
    show(other, QStringLiteral("Datei: %1 (%2)")
                    .arg(info.fileName(), info.lastModified().toString(QStringLiteral("dd.MM.yyyy HH:mm"))));
}

void Comparisons::withSnapshot(const QString& vszPath, const QString& label)
{
    SettingsImage other;
    if (load(vszPath, other)) {
        normalizeGroupMasks(other);
        show(other, label);
    }
}

void Comparisons::withController()
{
    // Nothing is shown yet; the comparison opens when the window calls showController with what it
    // read.
    window_.readController();
}

void Comparisons::showController(const SettingsImage& settings, const QString& type)
{
    show(settings, QStringLiteral("Steuerung %1, gelesen %2")
                       .arg(withVisibleControls(type), QTime::currentTime().toString(QStringLiteral("HH:mm"))));
}

void Comparisons::withDefaults()
{
    SettingsImage defaults;
    defaults.initialise();
    show(defaults, QStringLiteral("Vorgabewerte"));
}

void Comparisons::show(const SettingsImage& other, const QString& otherLabel)
{
    // The view and its connection are made only once, so takeOver is never connected twice.
    if (!view_) {
        view_ = new CompareView(window_.parent);
        connect(view_, &CompareView::takeOverRequested, this, &Comparisons::takeOver);
    }
    // Kept so takeOver can compare again under the same label after it changes the image.
    otherLabel_ = otherLabel;
    view_->compare(window_.image, window_.label(), other, otherLabel);
    view_->show();
    view_->raise();
    view_->activateWindow();
}

void Comparisons::takeOver()
{
    const std::vector<SettingsDifference> rows = view_->checkedRows();
    // Nothing checked: no step is recorded.
    if (rows.empty())
        return;
    if (window_.busy()) {
        window_.dialogs.information(QStringLiteral("Während einer Übertragung wird nichts übernommen. Bitte warten "
                                                   "Sie, bis sie beendet ist."));
        return;
    }
    window_.history.record();   // what was edited before is a step of its own
    // A copy of its own, used both by the loop and by the new comparison at the end.
    const SettingsImage other = view_->other();
    for (const SettingsDifference& row : rows)
        row.take(window_.image, other);
    const SettingsDifference& first = rows.front();
    // The place alone when the row has no label; one row gives "Übernehmen: place: label", three
    // rows give "Übernehmen: 3 Felder".
    const std::string field = first.label.empty() ? first.place : first.place + ": " + first.label;
    window_.history.record(rows.size() == 1 ? QStringLiteral("Übernehmen: %1").arg(QString::fromStdString(field))
                                            : QStringLiteral("Übernehmen: %1 Felder").arg(rows.size()));
    window_.showImage();
    window_.history.reset();   // showing may tidy what it shows
    // Compares again with the changed image, so the view lists only what still differs.
    view_->compare(window_.image, window_.label(), other, otherLabel_);
}

}  // namespace lumivox
