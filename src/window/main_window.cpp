/*
 * Builds the main window: a header, eight tab pages, a status bar and three timers, plus the
 * objects that edit the pages, talk to the controller, move settings, and track history,
 * comparisons and unsaved edits, all tied together by signals. The constructor's order matters
 * because later objects take references to earlier ones: the context and link come before the
 * editors, `wireHistory` needs the transfer, file, record, preview and logbook objects, and
 * `wirePendingEdits` needs the history. Work that needs the window on screen, such as initialising
 * the model and opening the port, runs once at the first show. The title is built from a fixed
 * prefix, a source and a site, with Qt's "[*]" placeholder escaped in those parts.
 */
#include "window/main_window.h"


#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QMenuBar>
#include <QDateTime>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

#include "automation/automation_editors.h"
#include "automation/list_mask_editor.h"
#include "core/text.h"
#include "help/help_panel.h"
#include "logbook/logbook_view.h"
#include "protocol/controller_link.h"
#include "schedule/schedule_editor.h"
#include "schedule/week_plan_actions.h"
#include "session/live_commands.h"
#include "widgets/transfer_controls.h"
#include "widgets/widgets.h"
#include "window/file_actions.h"
#include "window/link_view.h"
#include "window/live_controls.h"
#include "tracking/record_view.h"
#include "tracking/comparisons.h"
#include "tracking/edit_history.h"
#include "tracking/pending_edits.h"
#include "tracking/report_actions.h"
#include "tracking/trace_view.h"
#include "window/sensor_view.h"
#include "window/settings_transfer_view.h"
#include "window/upload_preview_view.h"
#include "window/log.h"

namespace lumivox {

Q_LOGGING_CATEGORY(lcWindow, "lumivox.window", QtWarningMsg)

namespace {

// One tab: `name` is the object name that `page()` looks up, and `caption` is the UTF-8 text shown
// on the tab.
struct PageEntry {
    const char* name;
    const char* caption;
};

// The entries' order is the tabs' order, so it sets each page's index; `LUMIVOX_SCREENSHOT_PAGE`
// and `Parameter_MaskeChange` work with these indices. Everything else finds a page by its name.
// The caption " Parameter" keeps its leading space.
constexpr PageEntry kPages[TVirelta::kPageCount] = {
    {"Schaltzeit_Maske", "Schaltzeiten"},
    {"Beschattung_Maske", "Beschattung, Dämmerung"},
    {"Wind_Regen_Maske", "Wind-, Regen-, Feuchte"},
    {"Wintergarten_Maske", "Temperatur-Steuerung"},
    {"Heizung_Maske", "Heizung"},
    {"Handsteuerung_Maske", "Hand-, Tast-, Reversier-Autom."},
    {"Alarm_Logbuch_Maske", "Logbuch"},
    {"Parameter", " Parameter"},
};

// Creates a header label owned by `parent` and gives it an object name taken from Latin-1 text.
QLabel* headerLabel(const char* name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// The prefix of every window title; `updateTitle` appends the source and the site to it.
const QString kTitle = QStringLiteral("Lumivox  V5.509.09");

}  // namespace

// Keeps only the file's name, not its folder. For example, "/home/u/a.vsz" gives the title
// "Lumivox  V5.509.09 - a.vsz" plus the edit mark.
void TVirelta::showFileName(const QString& path)
{
    titleSource_ = QFileInfo(path).fileName();
    updateTitle();
}

// `readAt_` keeps the full date and time for the report, while the title shows only the time. For
// example, an identity of "  VX 12 " read at 14:05 becomes "VX 12, gelesen 14:05".
void TVirelta::showDownloadSource()
{
    readAt_ = QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    titleSource_ = QStringLiteral("%1, gelesen %2")
                       .arg(fromWindows1252(controller_->features().Identity).trimmed(),
                            QTime::currentTime().toString(QStringLiteral("HH:mm")));
    updateTitle();
}

void TVirelta::showSite(const QString& site)
{
    titleSite_ = site;
    updateTitle();
}

// Called by the constructor once the transfer, file, record, preview, logbook and link objects
// exist. The history is created first because `comparisons_` holds a reference to it, and
// `report_` comes last.
void TVirelta::wireHistory()
{
    history_ = std::make_unique<EditHistory>(
        model_, EditHistory::Access{
                    .origin =
                        [this] {
                            // Each step stores where its settings came from and the title source
                            // at that moment, so restoring a step also restores its title.
                            const SettingsTransferView::Origin origin = transfers_->origin();
                            return EditHistory::Origin{static_cast<int>(origin.source), origin.identity, titleSource_};
                        },
                    .restoreOrigin =
                        [this](const EditHistory::Origin& origin) {
                            // Since a lost link or another port, no step's settings are the controller's.
                            const auto now = transfers_->origin().source;
                            // For example, if the link is now `LinkLost` and the step was a
                            // `Download`, the origin stays `LinkLost` while the step's title still
                            // comes back. Every other combination restores the step's origin.
                            const auto then = static_cast<SettingsTransferView::Source>(origin.source);
                            const bool linkBroken = now == SettingsTransferView::Source::LinkLost ||
                                                    now == SettingsTransferView::Source::PortChanged;
                            if (!linkBroken || then != SettingsTransferView::Source::Download)
                                transfers_->setOrigin({then, origin.identity});
                            titleSource_ = origin.title;
                            updateTitle();
                        },
                    .showImage = [this] { showWholeImage(); },
                });
    comparisons_ = std::make_unique<Comparisons>(Comparisons::Window{
        .image = model_,
        .dialogs = *dialogs_,
        .history = *history_,
        .parent = this,
        .label = [this] {
            // For example, a loaded "a.vsz" gives "Fenster: a.vsz", and with no title source the
            // label is just "Fenster".
            return titleSource_.isEmpty() ? QStringLiteral("Fenster") : QStringLiteral("Fenster: ") + titleSource_;
        },
        .readController =
            [this] {
                // The logbook's read shares the line; the controller is read once it has ended.
                if (logbook_->session().busy())
                    dialogs_->information(QStringLiteral("Das Logbuch wird gerade gelesen. Bitte vergleichen Sie, "
                                                         "wenn es fertig ist."));
                else
                    transfers_->readForComparison();
            },
        .showImage = [this] { showWholeImage(); },
        .busy =
            [this] {
                // A comparison is refused while either transfer direction or the logbook read
                // holds the line.
                const LinkState& state = controller_->state();
                return state.DownloadActive || state.UploadActive || logbook_->session().busy();
            },
    });
    // A transfer's frames are no edits; its end is one step.
    connect(context_.get(), &PageContext::transferStarted, history_.get(), [this] { history_->suspend(); });
    connect(context_.get(), &PageContext::transferEnded, history_.get(), [this] { history_->resume(); });
    // `showDownloadSource` runs before `record`, so the step's origin lambda already sees the new
    // title source. An incomplete download records a step marked "(unvollständig)" and leaves the
    // controller's settings unknown.
    connect(transfers_.get(), &SettingsTransferView::downloaded, this, [this](bool complete) {
        if (complete) {
            showDownloadSource();
            history_->controllerHolds(model_);
        } else {
            history_->controllerUnknown();
        }
        history_->record(complete ? QStringLiteral("Steuerung --> PC")
                                  : QStringLiteral("Steuerung --> PC (unvollständig)"));
    });
    // An upload does not change the model, so instead of recording a step it only updates what the
    // controller holds and resets the history.
    connect(transfers_.get(), &SettingsTransferView::uploaded, this, [this](bool complete) {
        if (complete)
            history_->controllerHolds(model_);
        else
            history_->controllerUnknown();
        history_->reset();   // the flags of what was sent: no step
    });
    // A read for comparison leaves the model alone: the read settings only become the controller's
    // known state and are shown against the window's settings.
    connect(transfers_.get(), &SettingsTransferView::controllerRead, this, [this](const SettingsImage& settings) {
        history_->controllerHolds(settings);
        comparisons_->showController(settings, fromWindows1252(controller_->features().Identity).trimmed());
    });
    // Another controller may be behind the line now.
    connect(controller_.get(), &ControllerLink::linkLost, history_.get(), [this] { history_->controllerUnknown(); });
    connect(controller_.get(), &ControllerLink::portChanged, history_.get(), [this] { history_->controllerUnknown(); });
    connect(files_.get(), &FileActions::fileLoaded, this, [this](const QString& path) {
        history_->record(QStringLiteral("Datei laden: %1").arg(QFileInfo(path).fileName()));
    });
    // The record's snapshots and the check before an upload both go through the same comparison
    // object. The upload preview reads the controller's settings from the history each time it
    // asks.
    connect(record_.get(), &ServiceRecordView::compareRequested, comparisons_.get(), &Comparisons::withSnapshot);
    preview_->setControllerSettings([this] { return history_->controllerSettings(); });
    connect(transfers_.get(), &SettingsTransferView::compareBeforeUpload, comparisons_.get(),
            &Comparisons::withController);
    // `readAt` is only given while the window's settings come from a download; for any other
    // origin the report gets an empty string.
    report_ = std::make_unique<ReportActions>(ReportActions::Window{
        .image = model_,
        .link = *controller_,
        .record = *record_,
        .dialogs = *dialogs_,
        .parent = this,
        .readAt = [this] {
            return transfers_->origin().source == SettingsTransferView::Source::Download ? readAt_ : QString();
        },
    });
}

// Returns false without loading while a download or upload runs. The record's `openRequested`
// handler sets the site only when this returns true.
bool TVirelta::openSettingsFile(const QString& path)
{
    // The pages are locked while a transfer runs; a file from elsewhere (the
    // record's window, the desktop) would slip past that lock.
    const LinkState& state = controller_->state();
    if (state.DownloadActive || state.UploadActive) {
        dialogs_->information(QStringLiteral("Während einer Übertragung wird nichts geladen. Bitte warten Sie, "
                                             "bis sie beendet ist."));
        return false;
    }
    return files_->loadFile(path);
}

// Shows the whole restored image on every page, then has the heating editor (looked up by "Heiz")
// show its picked motor's record again, if that editor exists.
void TVirelta::showWholeImage()
{
    transfers_->showRestoredImage();
    // The heating editor shows its motor's record again, as after a load.
    if (ListMaskEditor* heating = automation_->editor(QStringLiteral("Heiz")))
        heating->motorPicked();
}

// For example, a source "a[*].vsz" is appended as "a[*][*].vsz" after `withVisibleControls`, so Qt
// shows a literal "[*]". The single "[*]" added at the end is the only real mark.
void TVirelta::updateTitle()
{
    QString title = kTitle;
    for (const QString& part : {titleSource_, titleSite_})
        if (!part.isEmpty())   // a "[*]" of a file's or a site's name is no mark
            title += QStringLiteral(" - ") +
                     withVisibleControls(part).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    setWindowTitle(title + QStringLiteral("[*]"));   // Qt's mark of unsaved edits
}

// Reverses the escaping for output. For example, "Lumivox  V5.509.09 - a[*][*].vsz[*]" on a
// modified window splits into two parts. The trailing mark becomes "*", and the parts are joined
// with "[*]", giving "Lumivox  V5.509.09 - a[*].vsz*".
QString TVirelta::shownTitle() const
{
    // Qt's rule: "[*]" is the mark, "[*][*]" a "[*]" of the text.
    QStringList parts = windowTitle().split(QStringLiteral("[*][*]"));
    for (QString& part : parts)
        part.replace(QStringLiteral("[*]"), isWindowModified() ? QStringLiteral("*") : QString());
    return parts.join(QStringLiteral("[*]"));
}

// Must run after `wireHistory`: it needs `*history_`, and Qt calls the slots on one signal in the
// order they were connected, so the history's handlers run before these.
void TVirelta::wirePendingEdits()
{
    pending_ = std::make_unique<PendingEdits>(PendingEdits::Window{
        .widget = this,
        .image = model_,
        .history = *history_,
        .dialogs = *dialogs_,
        .linkUp = [this] { return transfers_->upload().check() != SettingsUpload::Start::LinkDown; },
        .transferRunning =
            [this] {
                const LinkState& state = controller_->state();
                return state.DownloadActive || state.UploadActive || logbook_->session().busy();
            },
        .downloadRunning = [this] { return controller_->state().DownloadActive; },
        .save = [this] { files_->SaveToDisk_ButtonClick(); },
        .send = [this] { transfers_->Send_ButtonClick(); },
        .restored =
            [this] {
                // After a restore, the pages, the profile labels and the origin are set, in that
                // order. The origin becomes `Restored` with an empty identity.
                showWholeImage();
                automation_->showProfileLabels();   // the journal's editing profile
                transfers_->setOrigin({SettingsTransferView::Source::Restored, {}});
            },
    });
    // After the history took each as a step.
    connect(files_.get(), &FileActions::fileSaved, pending_.get(), &PendingEdits::saved);
    connect(files_.get(), &FileActions::fileLoaded, pending_.get(), &PendingEdits::replaced);
    connect(transfers_.get(), &SettingsTransferView::downloaded, pending_.get(), [this](bool complete) {
        if (complete)
            pending_->replaced();
    });
    connect(transfers_.get(), &SettingsTransferView::uploaded, pending_.get(), [this](bool complete) {
        if (complete)
            pending_->sent();
    });
}

// `mayClose` decides; ignoring the event keeps the window and the program open.
void TVirelta::closeEvent(QCloseEvent* event)
{
    if (pending_->mayClose())
        QMainWindow::closeEvent(event);
    else
        event->ignore();
}

// `dialogs` may be null, in which case the window owns a `WidgetDialogs` of its own. `dialogs_`
// points to whichever is used and is set before anything that takes `*dialogs_`.
TVirelta::TVirelta(Dialogs* dialogs, QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("TVirelta"));
    // Before any source is known the title is just the prefix with the edit mark.
    updateTitle();
    setFont(windowFont());
    if (dialogs) {
        dialogs_ = dialogs;
    } else {
        ownDialogs_ = std::make_unique<WidgetDialogs>(this);
        dialogs_ = ownDialogs_.get();
    }

    auto* central = new QWidget(this);
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(8, 4, 8, 0);
    outer->setSpacing(2);
    auto* header = new QWidget(central);
    buildHeader(header);
    outer->addWidget(header);

    auto* middle = new QHBoxLayout;
    pages_ = new QTabWidget(central);
    pages_->setObjectName(QStringLiteral("Parameter_Maske"));
    pages_->setTabPosition(QTabWidget::South);
    // All eight tabs stay in view at the window's start size.
    pages_->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 5px; }"));
    middle->addWidget(pages_, 1);
    outer->addLayout(middle, 1);
    setCentralWidget(central);

    // `ControllerLink` takes its port from `LinkView::portFactory()` at this point, so `main`'s
    // demo factory has to be installed before the window is constructed.
    context_ = std::make_unique<PageContext>(model_, *dialogs_, pages_);
    controller_ = std::make_unique<ControllerLink>(model_, LinkView::portFactory()());
    liveCommands_ = std::make_unique<LiveCommands>(*controller_);

    statusBar1_ = new PanelStatusBar(this);
    setStatusBar(statusBar1_);

    // The pages must exist before this: `page()` returns null for every name until `buildPages`
    // has run.
    buildPages();

    // The timers are created before the link and live objects receive them, but they are started
    // only after all the wiring below is done.
    timer1_ = new QTimer(this);
    timer1_->setObjectName(QStringLiteral("Timer1"));
    timer1_->setInterval(900);
    connect(timer1_, &QTimer::timeout, this, &TVirelta::Timer1Timer);
    timer3_ = new QTimer(this);
    timer3_->setObjectName(QStringLiteral("Timer3"));
    timer3_->setInterval(2500);
    connect(timer3_, &QTimer::timeout, this, &TVirelta::Timer3Timer);
    dcf77LedTimer_ = new QTimer(this);
    dcf77LedTimer_->setObjectName(QStringLiteral("DCF77_LED_Timer"));
    dcf77LedTimer_->setInterval(100);
    connect(dcf77LedTimer_, &QTimer::timeout, this, &TVirelta::DCF77_LED_TimerTimer);

    QWidget* schedulePage = page(QStringLiteral("Schaltzeit_Maske"));
    schedule_ = std::make_unique<ScheduleEditor>(*context_, schedulePage);
    const AutomationPages automationPages{
        .shading = page(QStringLiteral("Beschattung_Maske")),
        .windRain = page(QStringLiteral("Wind_Regen_Maske")),
        .conservatory = page(QStringLiteral("Wintergarten_Maske")),
        .heating = page(QStringLiteral("Heizung_Maske")),
        .manual = page(QStringLiteral("Handsteuerung_Maske")),
        .parameter = page(QStringLiteral("Parameter")),
    };
    automation_ = std::make_unique<AutomationEditors>(*context_, automationPages);
    logbook_ = std::make_unique<LogbookView>(*context_, page(QStringLiteral("Alarm_Logbuch_Maske")), *controller_);
    weekPlan_ = std::make_unique<WeekPlanActions>(*context_, schedule_->face().weekPlan, *controller_);
    const LinkWindowFace linkFace{
        .pages = pages_,
        .shadingPage = page(QStringLiteral("Beschattung_Maske")),
        .windRainPage = page(QStringLiteral("Wind_Regen_Maske")),
        .conservatoryPage = page(QStringLiteral("Wintergarten_Maske")),
        .heatingPage = page(QStringLiteral("Heizung_Maske")),
        .statusBar = statusBar1_,
        .dot = dot_,
        .noLink = noLink_,
        .url = url_,
        .poll = timer1_,
    };
    link_ = std::make_unique<LinkView>(*controller_, *liveCommands_, *dialogs_, *context_, linkFace, schedule_->face(),
                                       automation_->face(), logbook_->buttons());
    connect(link_.get(), &LinkView::controllerUnsupported, this, &TVirelta::endForUnsupportedController);
    files_ = std::make_unique<FileActions>(*context_, *schedule_, *automation_, saveDialog1_, openDialog1_);
    connect(files_.get(), &FileActions::fileNamed, this, &TVirelta::showFileName);
    preview_ = std::make_unique<UploadPreviewView>(*controller_, model_, schedule_->face().preview, this);
    transfers_ = std::make_unique<SettingsTransferView>(*controller_, *context_, *schedule_, *automation_);
    live_ = std::make_unique<LiveControls>(*liveCommands_, *controller_, *context_, automation_->face(),
                                           LiveControls::Window{
                                               .pages = pages_,
                                               .manualPage = page(QStringLiteral("Handsteuerung_Maske")),
                                               .parameterPage = page(QStringLiteral("Parameter")),
                                               .poll = timer1_,
                                               .lamp = dcf77LedTimer_,
                                           });
    // Each of the sensor view's live panels gets the same hint in the link view.
    sensors_ = std::make_unique<SensorView>(*controller_, model_, *automation_, *dialogs_, statusBar1_, noLink_, this);
    for (Panel panel : SensorView::kLivePanels)
        link_->setPanelHint(panel, SensorView::kPanelHint);
    record_ = std::make_unique<ServiceRecordView>(*controller_, model_, *dialogs_, this);
    connect(transfers_.get(), &SettingsTransferView::downloaded, record_.get(), &ServiceRecordView::keepDownload);
    connect(transfers_.get(), &SettingsTransferView::uploaded, record_.get(), &ServiceRecordView::keepUpload);
    connect(record_.get(), &ServiceRecordView::siteChanged, this, &TVirelta::showSite);
    // The site is only set when the file was actually loaded; a refusal during a transfer leaves
    // the site as it was.
    connect(record_.get(), &ServiceRecordView::openRequested, this, [this](const QString& path, const QString& site) {
        if (openSettingsFile(path))
            record_->setSite(site);
    });
    wireHistory();
    wirePendingEdits();
    // The help panel reports its errors through the window's dialogs.
    help_ = new HelpPanel(this, [this](const QString& text) { dialogs_->error(text); });
    helpBox_ = help_->box();

    // Every tab change hides the help box and tells the automation editors which page was entered.
    connect(pages_, &QTabWidget::currentChanged, this, &TVirelta::Parameter_MaskeChange);
    wireContext();

    timer1_->start();
    timer3_->start();

    trace_ = std::make_unique<TraceView>(*dialogs_, statusBar1_);
    buildMenuBar();
    // The form keeps its designed size below the menu bar.
    resize(822, 589 + menuBar()->sizeHint().height());
    move(192, 136);
}

TVirelta::~TVirelta() = default;

void TVirelta::endForUnsupportedController()
{
    // The last window's close would end the program with 0 after our code.
    qCDebug(lcWindow) << "unsupported controller: ending with" << kUnsupportedControllerExit;
    // This has to come before `close()`, otherwise closing the last window would quit first with
    // code 0. `exit` then returns `kUnsupportedControllerExit` from `app.exec()`.
    setAttribute(Qt::WA_QuitOnClose, false);
    close();
    QCoreApplication::exit(kUnsupportedControllerExit);
}

// Lays out, left to right, the brand and its link label, a stretch, the "Keine Verbindung" label,
// the activity cross and three grey lines. The constructor calls this before it builds the link
// view's face, because that face takes `url_`, `noLink_` and `dot_` from here.
void TVirelta::buildHeader(QWidget* header)
{
    auto* layout = new QHBoxLayout(header);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* brand = new QVBoxLayout;
    brand->setSpacing(0);
    QLabel* virelta = headerLabel("Label9", QStringLiteral("Virelta"), header);
    QFont brandFont(QStringLiteral("Arial"));
    brandFont.setPixelSize(56);
    brandFont.setBold(true);
    virelta->setFont(brandFont);
    virelta->setStyleSheet(QStringLiteral("color: #FF00FF;"));
    brand->addWidget(virelta);
    url_ = headerLabel("URL_Label", QStringLiteral("www.virelta.example"), header);
    url_->setStyleSheet(QStringLiteral("color: #000080;"));
    brand->addWidget(url_);
    layout->addLayout(brand);
    layout->addStretch(1);

    noLink_ = headerLabel("KeineVerbindung_Label", QStringLiteral("Keine Verbindung"), header);
    noLink_->setAlignment(Qt::AlignCenter);
    noLink_->setWordWrap(true);
    noLink_->setFixedSize(120, 40);
    noLink_->setStyleSheet(QStringLiteral("background: yellow; color: red; font-weight: bold;"));
    layout->addWidget(noLink_);
    layout->addSpacing(24);

    // The activity cross: red centre, blue above and below, yellow beside.
    auto* cross = new QGridLayout;
    cross->setSpacing(1);
    // The dot sits in the centre of a 3 × 3 grid with one shape on each side; the corners stay
    // empty.
    dot_ = new ShapeWidget(QStringLiteral("Dot"), Qt::red, header);
    cross->addWidget(new ShapeWidget(QStringLiteral("Shape1"), Qt::blue, header), 0, 1);
    cross->addWidget(new ShapeWidget(QStringLiteral("Shape2"), Qt::yellow, header), 1, 0);
    cross->addWidget(dot_, 1, 1);
    cross->addWidget(new ShapeWidget(QStringLiteral("Shape3"), Qt::yellow, header), 1, 2);
    cross->addWidget(new ShapeWidget(QStringLiteral("Shape4"), Qt::blue, header), 2, 1);
    layout->addLayout(cross);
    layout->addSpacing(24);

    auto* lines = new QVBoxLayout;
    lines->setSpacing(0);
    QFont lineFont(QStringLiteral("Arial"));
    lineFont.setPixelSize(15);
    lineFont.setBold(true);
    const char* names[] = {"Label10", "Label11", "Label12"};
    const QString texts[] = {QStringLiteral("Rollladensteuerungen"), QStringLiteral("Wintergartensteuerungen"),
                             QStringLiteral("Sonnenschutzsteuerungen")};
    // `names` and `texts` are parallel arrays of three entries.
    for (int i = 0; i < 3; ++i) {
        QLabel* label = headerLabel(names[i], texts[i], header);
        label->setFont(lineFont);
        label->setStyleSheet(QStringLiteral("color: grey;"));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lines->addWidget(label);
    }
    layout->addLayout(lines);
}

void TVirelta::buildPages()
{
    // Each page is created without a parent; `addTab` gives it to the tab widget.
    for (const PageEntry& entry : kPages) {
        auto* page = new QWidget;
        page->setObjectName(QString::fromLatin1(entry.name));
        pages_->addTab(page, QString::fromUtf8(entry.caption));
    }
}

void TVirelta::wireContext()
{
    // With `pollStops` false, both polling timers keep running through the transfer.
    connect(context_.get(), &PageContext::transferStarted, this, [this](bool pollStops) {
        if (pollStops) {
            timer1_->stop();
            timer3_->stop();
        }
    });
    // The end of any transfer restarts both timers, whether or not its start stopped them.
    connect(context_.get(), &PageContext::transferEnded, this, [this] {
        link_->showTransferButtons();
        timer1_->start();
        timer3_->start();
    });
    // The heating page's week overview redraws whenever the day timeline does.
    connect(schedule_.get(), &ScheduleEditor::timelineDrawn, automation_.get(),
            &AutomationEditors::redrawWeekOverview);
}

QWidget* TVirelta::page(const QString& objectName) const
{
    // A linear search by object name; it returns null for an unknown name, and `setPageVisible`
    // then does nothing.
    for (int i = 0; i < pages_->count(); ++i)
        if (pages_->widget(i)->objectName() == objectName)
            return pages_->widget(i);
    return nullptr;
}

void TVirelta::setPageVisible(const QString& objectName, bool visible)
{
    if (QWidget* w = page(objectName))
        pages_->setTabVisible(pages_->indexOf(w), visible);
}

bool TVirelta::isPageVisible(const QString& objectName) const
{
    QWidget* w = page(objectName);
    return w && pages_->isTabVisible(pages_->indexOf(w));
}

bool TVirelta::event(QEvent* event)
{
    // A help request is consumed even if `help_` does not exist yet.
    if (event->type() == HelpRequestEvent::type()) {
        if (help_)
            help_->showTopicOf(static_cast<HelpRequestEvent*>(event)->button());
        return true;
    }
    return QMainWindow::event(event);
}

void TVirelta::showEvent(QShowEvent* event)
{
    // `showEvent` comes with every show, so the `startedUp_` flag limits `FormActivate` to the
    // first one.
    QMainWindow::showEvent(event);
    FormActivate();
}

void TVirelta::FormActivate()
{
    if (startedUp_)
        return;
    startedUp_ = true;
    qCDebug(lcWindow) << "start-up";

    schedule_->showMotorListFirst();
    link_->resetRunFlags();
    context_->LuxMittel = true;
    schedule_->face().progress->hide();
    logbook_->controls().bar()->hide();
    // The model is initialised before the schedule mask and the automation editors start up, so
    // they start from the defaults.
    model_.initialise();   // profile 0, defaults, flags
    schedule_->startUpMask();
    automation_->startUp();
    // One pattern, "Virelta Schaltzeiten (*.vsz)|*.vsz", serves both dialogs. Saving adds the
    // suffix "vsz", while opening uses the same filter with no default suffix.
    saveDialog1_ = {QStringLiteral("Virelta Schaltzeiten (*.vsz)|*.vsz"), QStringLiteral("vsz")};
    openDialog1_ = {saveDialog1_.filter, QString()};
    saveDialogLogbuch_ = LogbookView::fileDialog();
    const AutomationFace& automation = automation_->face();
    automation.timeSignalLamp->hide();
    for (QLabel* label : automation.profileLabels)
        label->hide();
    // The port opens only after the pages have been prepared. The timeline is drawn afterwards.
    link_->openPortAtStartUp();
    schedule_->drawTimeline();
    // The start-up defaults are where the history begins.
    history_->reset();
    history_->stack().clear();
    // Unsaved-edit tracking starts last, after the history's baseline is set.
    pending_->start();
}

void TVirelta::Timer1Timer()
{
    // The three timer slots only pass their ticks on to the link view.
    link_->Timer1Timer();
}

void TVirelta::Timer3Timer()
{
    link_->Timer3Timer();
}

void TVirelta::DCF77_LED_TimerTimer()
{
    link_->DCF77_LED_TimerTimer();
}

void TVirelta::Parameter_MaskeChange(int index)
{
    // `pages_->widget` returns null for index -1, and in that case no page is reported.
    helpBox_->hide();
    if (QWidget* w = pages_->widget(index))
        automation_->pageEntered(w);
}

}  // namespace lumivox
