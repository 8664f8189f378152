#include "window/settings_transfer_view.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QListWidget>
#include <QProgressBar>
#include <QTimer>

#include "automation/automation_editors.h"
#include "automation/list_mask_editor.h"
#include "core/text.h"
#include "window/file_actions.h"
#include "window/link_view.h"
#include "link/upload_preview.h"
#include "schedule/schedule_editor.h"
#include "widgets/dialogs.h"
#include "window/main_window.h"
#include "widgets/transfer_controls.h"
#include "widgets/widgets.h"

namespace lumivox {

namespace {

// The records shown by name at most; a controller that answers nothing
// would otherwise fill the screen.
constexpr int kNamedRecords = 12;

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

SettingsTransferView::SettingsTransferView(TVirelta& window)
    : QObject(&window),
      window_(window),
      download_(window.link().controller(), watch_),
      upload_(window.link().controller(), watch_)
{
    ControllerLink& link = window_.link().controller();
    watch_.follow(link);
    controls_ = new TransferControls(window_.pageContext(), control<QProgressBar>(&window_, QStringLiteral("ProgressBar")),
                                     QStringLiteral("Abbrechen_Button"), watch_);

    for (const char* name : {"Send_Button_WS", "Send_Button_RS"})
        if (auto* b = control<QAbstractButton>(&window_, QString::fromLatin1(name)))
            connect(b, &QAbstractButton::clicked, this, &SettingsTransferView::Read_ButtonClick);
    for (const char* name : {"Read_Button_WS", "Read_Button_RS"})
        if (auto* b = control<QAbstractButton>(&window_, QString::fromLatin1(name)))
            connect(b, &QAbstractButton::clicked, this, &SettingsTransferView::Send_ButtonClick);

    connect(&download_, &SettingsDownload::started, this, [this](int maximum) {
        window_.schedule().clearForDownload();
        window_.files().unpackGroupMasks();
        controls_->begin(maximum, true);
    });
    connect(&download_, &SettingsDownload::frameApplied, this, &SettingsTransferView::showFrame);
    // A repeat runs the bar again over what it asks for.
    connect(&download_, &SettingsDownload::repeating, this, [this](int, const QStringList&, int characters) {
        if (QProgressBar* bar = controls_->bar()) {
            const int from = static_cast<int>(window_.link().controller().state().RxDCount);
            bar->setRange(from, from + std::max(characters, 1));
            bar->setValue(from);
        }
    });
    connect(&download_, &SettingsDownload::finished, this, [this] {
        window_.schedule().finishDownload();
        controls_->end();
        if (download_.complete()) {
            source_ = Source::Download;
            downloadedIdentity_ = window_.link().controller().features().Identity;
            refreshPages();
            tell(&Dialogs::notice, QStringLiteral("Steuerung --> PC: alle Daten gelesen."));
            return;
        }
        // Records not read were put back as they were: show them as such.
        showRestoredImage();
        tell(&Dialogs::warning, unreadMessage(download_.unreadRecords()));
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

    // What no longer holds the controller's own settings, or may face another one.
    connect(&window_.pageContext(), &PageContext::imageReplaced, this, [this] { source_ = Source::File; });
    connect(&link, &ControllerLink::linkLost, this, [this] {
        if (source_ == Source::Download)
            source_ = Source::LinkLost;
    });
    connect(&link, &ControllerLink::portChanged, this, [this] { source_ = Source::PortChanged; });

    connect(&upload_, &SettingsUpload::started, this, [this](int maximum) { controls_->begin(maximum, false); });
    connect(&upload_, &SettingsUpload::blockSent, controls_, &TransferControls::setProgress);
    connect(&upload_, &SettingsUpload::finished, this, [this](int rejected) {
        controls_->end();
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
                         window_.link().controller().panel(5)));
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

SettingsTransferView::~SettingsTransferView() = default;

void SettingsTransferView::tell(void (Dialogs::*how)(const QString&), const QString& text)
{
    // Transfers end inside the handling of a received frame: a modal box
    // opened there would run the event loop while the link is mid-frame.
    QTimer::singleShot(0, this, [this, how, text] { (window_.dialogs().*how)(text); });
}

void SettingsTransferView::Read_ButtonClick()
{
    download_.start();
}

QString SettingsTransferView::notReadFromController() const
{
    const DeviceFeatures& f = window_.link().controller().features();
    switch (source_) {
    case Source::Defaults:
        return QStringLiteral("es sind die Vorgabewerte seit dem Programmstart");
    case Source::File:
        return QStringLiteral("sie wurden aus einer Datei geladen");
    case Source::LinkLost:
        return QStringLiteral("seit dem Lesen war die Verbindung unterbrochen");
    case Source::PortChanged:
        return QStringLiteral("seit dem Lesen wurde die Schnittstelle gewechselt");
    case Source::Download:
        break;
    }
    if (f.Identity != downloadedIdentity_)
        return QStringLiteral("sie wurden von einer Steuerung anderen Typs gelesen (%1)")
            .arg(fromWindows1252(downloadedIdentity_).trimmed());
    return {};
}

void SettingsTransferView::Send_ButtonClick()
{
    // The group page's boxes are the masks the user sees.
    window_.files().packGroupMasks();
    switch (upload_.check()) {
    case SettingsUpload::Start::LinkDown:
        return;
    case SettingsUpload::Start::NoTimeSignal:
        window_.dialogs().information(SettingsUpload::kNoTimeSignalMessage);
        return;
    case SettingsUpload::Start::Started:
        break;
    }
    // One click must not replace a controller's settings with ones that
    // were never its own: say what would be sent, and let "Nein" stand.
    if (const QString why = notReadFromController(); !why.isEmpty()) {
        const DeviceFeatures& f = window_.link().controller().features();
        const UploadPreview preview = previewUpload(window_.model(), f);
        const QString question =
            QStringLiteral("Die Einstellungen im PC wurden nicht von dieser Steuerung gelesen: %1.\n\n"
                           "\"PC --> Steuerung\" sendet %2 Datensätze an die Steuerung %3 und ersetzt dort "
                           "deren Einstellungen. Was gesendet wird, zeigen die Details (wie \"Was wird "
                           "gesendet?\").\n\nTrotzdem senden?")
                .arg(why)
                .arg(preview.records)
                .arg(fromWindows1252(f.Identity).trimmed());
        if (!window_.dialogs().confirm(question, QString::fromStdString(describe(preview))))
            return;
    }
    upload_.start();
}

void SettingsTransferView::showFrame(const wire::FrameResult& r)
{
    if (!r.status.empty())
        window_.schedule().showDownloadStatus(fromWindows1252(r.status));
    if (r.list)
        window_.automation().rebuildList(QString::fromLatin1(r.list));
    if (r.names)
        emit window_.pageContext().motorNamesChanged();
    if (r.alarm)
        showAlarm(r.motor);
    if (r.groups)
        window_.files().unpackGroupMasks();
    if (r.profile)
        window_.automation().showProfileLabels();
}

void SettingsTransferView::showAlarm(int motor)
{
    const QString name = QStringLiteral("AS_%1").arg(motor + 1);
    const int item = window_.model().AlarmPattern[motor];
    if (auto* list = control<QListWidget>(&window_, name))
        list->setCurrentRow(item);
    else if (auto* combo = control<QComboBox>(&window_, name))
        combo->setCurrentIndex(item);
}

void SettingsTransferView::refreshPages()
{
    for (const char* page : kRefreshedPages)
        window_.automation().refreshPage(QString::fromLatin1(page));
    window_.schedule().CB_WochentagClick();
    emit window_.pageContext().motorNamesChanged();   // the manual-control labels among them
    window_.automation().refreshPage(QStringLiteral("Parameter"));
}

void SettingsTransferView::showRestoredImage()
{
    window_.files().unpackGroupMasks();
    emit window_.pageContext().motorNamesChanged();
    window_.schedule().refreshAfterLoad();
    for (const wire::AutomaticCodec& c : wire::automaticCodecs())
        window_.automation().rebuildList(QString::fromLatin1(c.list));
    for (int m = 0; m < kMotors; ++m)
        showAlarm(m);
    refreshPages();
}

}  // namespace lumivox
