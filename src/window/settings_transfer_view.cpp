/*
 * Runs the three transfers over the link and keeps the pages, progress controls and messages in
 * step with them: download into the edited image, upload from it, and a read into a separate image
 * for comparison. The constructor builds all three transfers on the shared watch_, points the
 * comparison read at comparisonImage_, moves the cancel button and wires the buttons and each
 * transfer's signals. Each started signal opens the TransferControls, and each finished or aborted
 * signal closes them, redraws what changed and posts a message through tell. source_ records where
 * the image last came from. Before an upload, any source other than a complete download from the
 * same controller type needs the user to overwrite, cancel or read first.
 */
#include "window/settings_transfer_view.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

#include "automation/automation_editors.h"
#include "automation/parameter_page.h"
#include "core/text.h"
#include "schedule/schedule_editor.h"
#include "session/upload_preview.h"
#include "widgets/dialogs.h"
#include "widgets/page_context.h"
#include "widgets/transfer_controls.h"

namespace lumivox {

namespace {

// The records shown by name at most; a controller that answers nothing
// would otherwise fill the screen.
constexpr int kNamedRecords = 12;

// Example: 15 unread records give the first 12 by name and then "… und 3 weitere". An empty list
// gives the header text alone.
QString unreadMessage(const QStringList& unread)
{
    QString text = QStringLiteral(
        "Nicht alle Daten konnten von der Steuerung gelesen werden, auch nicht nach zwei Wiederholungen. "
        "Für diese Datensätze behält der PC seine bisherigen Werte:\n");
    for (qsizetype i = 0; i < unread.size() && i < kNamedRecords; ++i)
        text += QStringLiteral("\n  ") + unread[i];
    if (unread.size() > kNamedRecords)
        text += QStringLiteral("\n  … und %1 weitere").arg(unread.size() - kNamedRecords);
    return text;
}

// In the order a finished download refreshes them.
constexpr const char* kRefreshedPages[] = {"Beschattung_Maske", "Wind_Regen_Maske", "Wintergarten_Maske"};

}  // namespace

// Shown when a start is refused. Each text names the action that could not begin and what stayed
// unchanged.
const QString SettingsTransferView::kNoLinkForDownload =
    QStringLiteral("Keine Verbindung zur Steuerung: \"Steuerung --> PC\" kann nicht beginnen. Prüfen Sie das Kabel "
                   "und den Port; die Daten im PC sind unverändert.");
const QString SettingsTransferView::kNoLinkForComparison =
    QStringLiteral("Keine Verbindung zur Steuerung: sie kann nicht gelesen und verglichen werden. Prüfen Sie das "
                   "Kabel und den Port.");
const QString SettingsTransferView::kNoLinkForUpload =
    QStringLiteral("Keine Verbindung zur Steuerung: \"PC --> Steuerung\" kann nicht beginnen. Prüfen Sie das Kabel "
                   "und den Port; es wird nichts gesendet.");

SettingsTransferView::SettingsTransferView(ControllerLink& link, PageContext& context, ScheduleEditor& schedule,
                                           AutomationEditors& automation)
    : link_(link),
      context_(context),
      schedule_(schedule),
      automation_(automation),
      download_(link, watch_),
      upload_(link, watch_),
      comparisonRead_(link, watch_)
{
    // The comparison read fills comparisonImage_ and never the edited image.
    comparisonRead_.setTarget(&comparisonImage_);
    watch_.follow(link_);
    // All three transfers share one set of controls: the schedule page's progress bar, the button
    // named Abbrechen_Button, and watch_, which must already follow the link.
    controls_ = new TransferControls(context_, schedule_.face().progress, QStringLiteral("Abbrechen_Button"), watch_);
    // This needs controls_ to exist, because it moves that object's cancel button.
    placeCancelButton();
    wireButtons();
    wireDownload();
    wireUpload();
    wireComparisonRead();
    followSource();
}

SettingsTransferView::~SettingsTransferView() = default;

void SettingsTransferView::placeCancelButton()
{
    // Beside the bar, "Abbrechen" would widen the port group and so the
    // window while a transfer runs. It takes the room kept for the line's
    // failure text instead: a failing line ends the transfer, so the two
    // never show at once.
    QLabel* failure = schedule_.face().lineFailure;
    QPushButton* cancel = controls_->cancelButton();
    // Placement happens only when the failure label's parent uses a grid layout. With any other
    // layout, or with no label, the button stays where TransferControls put it.
    auto* grid = failure && failure->parentWidget() ? qobject_cast<QGridLayout*>(failure->parentWidget()->layout())
                                                    : nullptr;
    QWidget* row = cancel->parentWidget();
    if (!grid || !row || !row->layout())
        return;
    row->layout()->removeWidget(cancel);
    int line = 0, column = 0, lines = 0, columns = 0;
    // The button goes into the failure label's cell with a span of one and shares that cell with
    // the label.
    grid->getItemPosition(grid->indexOf(failure), &line, &column, &lines, &columns);
    grid->addWidget(cancel, line, column);
}

void SettingsTransferView::wireButtons()
{
    const ScheduleFace& face = schedule_.face();
    // Both read buttons start the same download. A button the page does not have is null and is
    // skipped.
    for (QPushButton* b : {face.downloadConservatory, face.downloadShutters})
        if (b)
            connect(b, &QPushButton::clicked, this, &SettingsTransferView::Read_ButtonClick);
    for (QPushButton* b : {face.uploadConservatory, face.uploadShutters})
        if (b)
            connect(b, &QPushButton::clicked, this, &SettingsTransferView::Send_ButtonClick);
}

void SettingsTransferView::wireDownload()
{
    connect(&download_, &SettingsDownload::started, this, [this](int maximum) {
        schedule_.clearForDownload();
        automation_.parameterPage().showGroupMasks();   // cleared with the switching times
        // The second argument is true for the two reads and false for the upload.
        controls_->begin(maximum, true);
    });
    connect(&download_, &SettingsDownload::frameApplied, this, &SettingsTransferView::showFrame);
    // A repeat runs the bar again over what it asks for.
    connect(&download_, &SettingsDownload::repeating, this, [this](int, const QStringList&, int characters) {
        if (QProgressBar* bar = controls_->bar()) {
            // Example: with RxDCount at 5000 and a repeat of 300 characters, the bar runs from
            // 5000 to 5300 and starts at 5000. std::max keeps the range non-empty when the repeat
            // reports 0 characters.
            const int from = static_cast<int>(link_.state().RxDCount);
            bar->setRange(from, from + std::max(characters, 1));
            bar->setValue(from);
        }
    });
    connect(&download_, &SettingsDownload::finished, this, [this] {
        schedule_.finishDownload();
        controls_->end();
        // Only a complete download sets source_ to Download and stores the controller's identity,
        // which notReadFromController later compares with the current one.
        if (download_.complete()) {
            source_ = Source::Download;
            downloadedIdentity_ = link_.features().Identity;
            refreshPages();
            tell(&Dialogs::notice, QStringLiteral("Steuerung --> PC: alle Daten gelesen."));
            emit downloaded(true);
            return;
        }
        // Records not read were put back as they were: show them as such.
        showRestoredImage();
        tell(&Dialogs::warning, unreadMessage(download_.unreadRecords()));
        // An incomplete download leaves source_ as it was, so a later upload asks exactly as it
        // did before.
        emit downloaded(false);
    });
    connect(&download_, &SettingsDownload::aborted, this, [this](TransferEnd reason) {
        controls_->end();
        showRestoredImage();
        // Nothing changed anywhere: a cancel needs no answer, a time-out a remedy.
        if (reason == TransferEnd::Cancelled)
            tell(&Dialogs::notice, QStringLiteral("Übertragung abgebrochen: \"Steuerung --> PC\" wurde nicht beendet; "
                                                  "die Daten im PC sind unverändert."));
        else
            tell(&Dialogs::warning,
                 QStringLiteral("Zeitüberschreitung: Die Steuerung antwortet nicht mehr. Prüfen Sie das Kabel und "
                                "starten Sie \"Steuerung --> PC\" erneut; die Daten im PC sind unverändert."));
    });
}

void SettingsTransferView::wireUpload()
{
    connect(&upload_, &SettingsUpload::started, this, [this](int maximum) { controls_->begin(maximum, false); });
    // Block progress goes straight to the bar, without passing through this object.
    connect(&upload_, &SettingsUpload::blockSent, controls_, &TransferControls::setProgress);
    connect(&upload_, &SettingsUpload::finished, this, [this](int rejected) {
        controls_->end();
        emit uploaded(rejected == 0);
        // Example: 2 of 40 blocks rejected gives "2 von 40", the rejected blocks' names in German
        // quotes joined by commas, and the link's failure text in parentheses.
        if (rejected == 0)
            tell(&Dialogs::notice, QStringLiteral("PC --> Steuerung: alle Daten übertragen."));
        else
            tell(&Dialogs::warning,
                QStringLiteral("Die Steuerung hat %1 von %2 Blöcken nicht angenommen: %3 (%4). Ihre Daten bleiben "
                               "als geändert markiert und werden beim nächsten \"PC --> Steuerung\" erneut "
                               "gesendet.")
                    .arg(rejected)
                    .arg(upload_.plan().size())
                    .arg(QStringLiteral("\u201E") + upload_.rejectedBlocks().join(QStringLiteral("\u201C, \u201E")) +
                             QStringLiteral("\u201C"),
                         link_.failure().text));
    });
    connect(&upload_, &SettingsUpload::aborted, this, [this](TransferEnd reason) {
        controls_->end();
        // The controller may hold part of the new settings: say how much,
        // and that the next upload sends everything again.
        const QString taken = QStringLiteral("Die Steuerung hatte %1 von %2 Blöcken übernommen.")
                                  .arg(upload_.takenBlocks())
                                  .arg(upload_.plan().size());
        const QString again = QStringLiteral("Die Daten im PC sind unverändert; alle Änderungen werden beim nächsten "
                                             "\"PC --> Steuerung\" erneut gesendet.");
        if (reason == TransferEnd::Cancelled)
            tell(&Dialogs::warning, QStringLiteral("Übertragung abgebrochen: ") + taken + QLatin1Char(' ') + again);
        else
            tell(&Dialogs::warning, QStringLiteral("Zeitüberschreitung: Die Steuerung antwortet nicht mehr. ") + taken +
                                        QStringLiteral(" Prüfen Sie das Kabel und starten Sie \"PC --> Steuerung\" "
                                                       "erneut. ") +
                                        again);
    });
}

bool SettingsTransferView::readForComparison()
{
    const LinkState& state = link_.state();
    if (state.DownloadActive || state.UploadActive)
        return false;   // the menu's command waits for the transfer to end
    comparisonImage_ = context_.image();   // what a record not read keeps
    // When the link is up, the read starts with no message. Its result arrives later through the
    // finished signal.
    if (comparisonRead_.start())
        return true;
    context_.dialogs().warning(kNoLinkForComparison);
    return false;
}

void SettingsTransferView::wireComparisonRead()
{
    connect(&comparisonRead_, &SettingsDownload::started, this,
            [this](int maximum) { controls_->begin(maximum, true); });
    connect(&comparisonRead_, &SettingsDownload::finished, this, [this] {
        controls_->end();
        // Only a complete read is handed on for comparison. A partial read warns and compares
        // nothing.
        if (comparisonRead_.complete()) {
            emit controllerRead(comparisonImage_);
            return;
        }
        tell(&Dialogs::warning, unreadMessage(comparisonRead_.unreadRecords()) +
                                    QStringLiteral("\n\nOhne sie wird nicht verglichen."));
    });
    connect(&comparisonRead_, &SettingsDownload::aborted, this, [this](TransferEnd reason) {
        controls_->end();
        // A cancelled comparison read is silent, and only a time-out warns.
        if (reason == TransferEnd::TimedOut)
            tell(&Dialogs::warning, QStringLiteral("Zeitüberschreitung: Die Steuerung antwortet nicht mehr. Prüfen "
                                                   "Sie das Kabel und vergleichen Sie erneut."));
    });
}

void SettingsTransferView::followSource()
{
    // What no longer holds the controller's own settings, or may face another one.
    connect(&context_, &PageContext::imageReplaced, this, [this] { source_ = Source::File; });
    connect(&link_, &ControllerLink::linkLost, this, [this] {
        // A lost link matters only for a downloaded image. A File source stays File.
        if (source_ == Source::Download)
            source_ = Source::LinkLost;
    });
    // After a port change the image may face another controller, whatever its source was.
    connect(&link_, &ControllerLink::portChanged, this, [this] { source_ = Source::PortChanged; });
}

void SettingsTransferView::tell(void (Dialogs::*how)(const QString&), const QString& text)
{
    // Transfers end inside the handling of a received frame: a modal box
    // opened there would run the event loop while the link is mid-frame.
    QTimer::singleShot(0, this, [this, how, text] { (context_.dialogs().*how)(text); });
}

void SettingsTransferView::Read_ButtonClick()
{
    // While a transfer runs its buttons are locked: a refusal is a link
    // that no controller answers on.
    if (!download_.start())
        context_.dialogs().warning(kNoLinkForDownload);
}

QString SettingsTransferView::notReadFromController() const
{
    const DeviceFeatures& f = link_.features();
    switch (source_) {
    case Source::Defaults:
        return QStringLiteral("es sind die Vorgabewerte seit dem Programmstart");
    case Source::File:
        return QStringLiteral("sie wurden aus einer Datei geladen");
    case Source::LinkLost:
        return QStringLiteral("seit dem Lesen war die Verbindung unterbrochen");
    case Source::PortChanged:
        return QStringLiteral("seit dem Lesen wurde die Schnittstelle gewechselt");
    case Source::Restored:
        return QStringLiteral("sie wurden nach einem Absturz wiederhergestellt");
    case Source::Download:
        break;
    }
    // Example: an image downloaded from a controller of identity A is now connected to one that
    // reports identity B. The reason names A, trimmed and converted from Windows-1252. The same
    // identity gives an empty reason.
    if (f.Identity != downloadedIdentity_)
        return QStringLiteral("sie wurden von einer Steuerung anderen Typs gelesen (%1)")
            .arg(fromWindows1252(downloadedIdentity_).trimmed());
    return {};
}

void SettingsTransferView::Send_ButtonClick()
{
    // check() only tells whether an upload could begin. upload_.start() runs after any
    // confirmation below.
    switch (upload_.check()) {
    case SettingsUpload::Start::LinkDown:   // while a transfer runs, its buttons are locked
        context_.dialogs().warning(kNoLinkForUpload);
        return;
    case SettingsUpload::Start::NoTimeSignal:
        context_.dialogs().information(SettingsUpload::kNoTimeSignalMessage);
        return;
    case SettingsUpload::Start::Started:
        break;
    }
    // One click must not replace a controller's settings with ones that
    // were never its own.
    if (const QString why = notReadFromController(); !why.isEmpty() && !replaceConfirmed(why))
        return;
    upload_.start();
}

bool SettingsTransferView::replaceConfirmed(const QString& why)
{
    const DeviceFeatures& f = link_.features();
    const UploadPreview preview = previewUpload(context_.image(), f);
    SettingsImage everything = context_.image();
    everything.markAllChanged();
    // The preview of the image is compared with the preview of a copy that has every record marked
    // changed. Equal record lists mean the upload already sends everything, so the question names
    // all settings.
    const bool whole = previewUpload(everything, f).records == preview.records;
    // Example: MotorCount 1 gives "des Motors", and 4 gives "aller 4 Motoren".
    const QString motors = f.MotorCount == 1 ? QStringLiteral("des Motors")
                                             : QStringLiteral("aller %1 Motoren").arg(f.MotorCount);
    const QString replaced =
        whole ? QStringLiteral("alle Einstellungen: Schaltzeiten %1, Automatiken, Parameter").arg(motors)
              : QStringLiteral("die geänderten Schaltzeiten und Automatiken sowie alle Motor-Namen, das "
                               "Alarm-Setup und die Parameter");
    const QString question =
        QStringLiteral("Die Einstellungen im PC wurden nicht von dieser Steuerung gelesen: %1.\n\n"
                       "\"PC --> Steuerung\" überschreibt in der Steuerung %2 %3. Was gesendet wird, zeigen "
                       "die Details.\n\n\"Erst lesen\" liest die Steuerung und zeigt ihre Einstellungen neben "
                       "denen im PC; die Einstellungen im PC bleiben dabei, wie sie sind.")
            .arg(why, fromWindows1252(f.Identity).trimmed(), replaced);
    enum Answer { Overwrite, Cancel, ReadFirst };
    // The default answer is Abbrechen. The dialog's details show what the upload would send.
    const int answer = context_.dialogs().askChoice(
        question, {QStringLiteral("Überschreiben"), QStringLiteral("Abbrechen"), QStringLiteral("Erst lesen")}, Cancel,
        QString::fromStdString(describe(preview)));
    // Erst lesen starts a comparison elsewhere and returns false, so nothing is sent.
    if (answer == ReadFirst)
        emit compareBeforeUpload();
    return answer == Overwrite;
}

void SettingsTransferView::showFrame(const wire::FrameResult& r)
{
    // Each flag in a frame's result redraws only the part that frame filled, so a long download
    // updates the pages as it goes.
    if (!r.status.empty())
        schedule_.showDownloadStatus(fromWindows1252(r.status));
    if (r.list)
        automation_.rebuildList(QString::fromLatin1(r.list));
    if (r.names)
        emit context_.motorNamesChanged();
    if (r.alarm)
        showAlarm(r.motor);
    if (r.groups)
        automation_.parameterPage().showGroupMasks();
    if (r.profile)
        automation_.showProfileLabels();
}

void SettingsTransferView::showAlarm(int motor)
{
    // A motor with no alarm list is skipped. The row shown is the motor's alarm pattern index in
    // the image.
    if (QListWidget* list = automation_.parameterPage().alarmList(motor))
        list->setCurrentRow(context_.image().AlarmPattern[motor]);
}

void SettingsTransferView::refreshPages()
{
    for (const char* page : kRefreshedPages)
        automation_.refreshPage(QString::fromLatin1(page));
    schedule_.CB_WochentagClick();
    emit context_.motorNamesChanged();   // the manual-control labels among them
    // The Parameter page comes last, after the listed pages, the weekday view and the motor names.
    automation_.refreshPage(QStringLiteral("Parameter"));
}

void SettingsTransferView::showRestoredImage()
{
    // After a partial or aborted download, every automatic list and every motor's alarm is
    // redrawn, not only those a frame touched, because the unread records went back to their
    // earlier values.
    automation_.parameterPage().showGroupMasks();
    emit context_.motorNamesChanged();
    schedule_.refreshAfterLoad();
    for (const wire::AutomaticCodec& c : wire::automaticCodecs())
        automation_.rebuildList(QString::fromLatin1(c.list));
    for (int m = 0; m < kMotors; ++m)
        showAlarm(m);
    refreshPages();
}

}  // namespace lumivox
