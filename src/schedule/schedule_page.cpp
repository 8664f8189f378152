// How the page "Schaltzeiten" is put together; what its controls do is in
// schedule_editor.cpp.
#include "schedule/schedule_editor.h"

#include <QComboBox>
#include <algorithm>
#include <functional>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <initializer_list>

#include "core/text.h"
#include "widgets/widgets.h"
#include "schedule/bar_strip.h"
#include "schedule/list_lines.h"
#include "schedule/timeline.h"

namespace lumivox {

using schedule::ListOrder;

namespace {


// CB_Raum: an editable selector whose list opening renames a typed motor
// first, as pressing Enter or leaving it does.
class NameCombo : public QComboBox {
public:
    using QComboBox::QComboBox;
    // Empty unless set; buildMask sets it to renameTypedMotor.
    std::function<void()> beforePopup;

    void showPopup() override
    {
        // The hook runs before the base class opens the list. This lets a typed name be stored
        // before the list shows the items.
        if (beforePopup)
            beforePopup();
        QComboBox::showPopup();
    }
};

// A caption that keeps its place whatever the length of a motor name: a
// long name is cut with "…" instead of widening the layout off the page.
class NameLabel : public ElidedLabel {
public:
    using ElidedLabel::ElidedLabel;

    // A width of 0 means the label never asks the layout for more room; the height still follows
    // the font.
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }
    QSize sizeHint() const override { return {0, QLabel::sizeHint().height()}; }
};

QString text(const std::string& bytes)
{
    return fromWindows1252(bytes);
}

QPushButton* button(const char* name, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// A select-only drop-down list; width in pixels, its items never resize it.
QComboBox* selector(const char* name, QWidget* parent, int width, const char* hint = nullptr)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    // With a minimum contents length of 0, the items do not set the width. The fixed policy plus
    // the minimum width pin it, e.g. 42 px for CB_Wochentag.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(0);
    combo->setMinimumWidth(width);
    combo->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (hint)
        combo->setToolTip(QString::fromUtf8(hint));
    return combo;
}

QGroupBox* group(const char* name, const char* caption, QWidget* parent)
{
    auto* box = new QGroupBox(QString::fromUtf8(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// The small "?" in the top right corner of a group box; its click asks the
// window for its help topic.
QPushButton* helpButton(const char* name, QGroupBox* box)
{
    auto* help = new QPushButton(QStringLiteral("?"), box);
    help->setObjectName(QString::fromLatin1(name));
    help->setFixedSize(15, 15);
    help->setToolTip(QStringLiteral("Hilfe"));
    help->setCursor(Qt::WhatsThisCursor);
    // NoFocus keeps the button out of the tab order and leaves the focus in the mask when it is
    // clicked.
    help->setFocusPolicy(Qt::NoFocus);
    help->setStyleSheet(QStringLiteral("QPushButton { color: #FF00FF; font-weight: bold; padding: 0px; }"));
    makeHelpButton(help);
    return help;
}

void placeHelpButton(QGroupBox* box)
{
    // Only direct children whose name starts with "Help_" are moved. Example: a 300-pixel box with
    // a 15-pixel button puts it at x 279, y 0.
    for (auto* help : box->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
        if (help->objectName().startsWith(QLatin1String("Help_")))
            help->move(box->width() - help->width() - 6, 0);
}

// A button of a group box: its row in the group's column; buttons of one
// row share the spot.
struct GroupButton {
    const char* name;
    const char* caption;
    int row;
    // A null hint means the button gets no tooltip.
    const char* hint = nullptr;
};

struct ButtonGroup {
    const char* name;
    const char* caption;
    const char* help;
    std::initializer_list<GroupButton> buttons;
};

// Both transfer pairs sit on the same spot; the link shows the pair the
// controller's kind calls for.
const ButtonGroup kTransferGroup{
    .name = "GroupBox_Datenaustausch",
    .caption = "Datenaustausch",
    .help = "Help_Datenaustausch",
    .buttons = {
        {.name = "Send_Button_RS", .caption = "Steuerung --> PC", .row = 0},
        {.name = "Send_Button_WS", .caption = "Steuerung --> PC", .row = 0},
        {.name = "Read_Button_RS", .caption = "PC --> Steuerung", .row = 1},
        {.name = "Read_Button_WS", .caption = "PC --> Steuerung", .row = 1},
        {.name = "Vorschau_Button", .caption = "Was wird gesendet?", .row = 2},
    },
};

const ButtonGroup kBackupGroup{
    .name = "GroupBox_Sicherung",
    .caption = "Sicherung auf Datenträger",
    .help = "Help_Sicherung",
    .buttons = {
        {.name = "SaveToDisk_Button", .caption = " Speichern auf File", .row = 0,
         .hint = "Schaltzeiten sowie alle anderen Einstellungen auf Festplatte schreiben"},
        {.name = "Read_From_Disk", .caption = " Lesen von File     ", .row = 1},
        {.name = "Wochenplan_Button", .caption = "Wochenplan drucken…", .row = 2},
    },
};

QWidget* buildButtonGroup(const ButtonGroup& description, QWidget* page)
{
    QGroupBox* box = group(description.name, description.caption, page);
    helpButton(description.help, box);
    // One grid column: each button sits in column 0 at its own row.
    auto* column = new QGridLayout(box);
    column->setContentsMargins(6, 4, 6, 6);
    column->setVerticalSpacing(4);
    for (const GroupButton& b : description.buttons) {
        QPushButton* pushButton = button(b.name, QString::fromUtf8(b.caption), box);
        if (b.hint)
            pushButton->setToolTip(QString::fromUtf8(b.hint));
        // Two buttons with the same row are added to the same cell and overlap there.
        column->addWidget(pushButton, b.row, 0);
    }
    return box;
}


}  // namespace

// ---------------------------------------------------------------- the page

void ScheduleEditor::buildPage()
{
    // Rows: mask and both button groups on row 0, copy and port groups on row 1, lists on row 2
    // and the timeline on row 3, the last two across all three columns.
    auto* layout = new QGridLayout(page_);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setHorizontalSpacing(4);
    layout->setVerticalSpacing(4);

    layout->addWidget(buildMask(), 0, 0);
    layout->addWidget(buildButtonGroup(kTransferGroup, page_), 0, 1);
    layout->addWidget(buildButtonGroup(kBackupGroup, page_), 0, 2);
    layout->addWidget(buildCopyGroup(), 1, 0, Qt::AlignLeft);
    layout->addWidget(buildPortGroup(), 1, 1, 1, 2);
    layout->addWidget(buildLists(), 2, 0, 1, 3);
    layout->addWidget(buildTimeline(), 3, 0, 1, 3);
    // Row 2 takes the spare height, so the lists grow with the window; column 0 takes the spare
    // width.
    layout->setRowStretch(2, 1);
    layout->setColumnStretch(0, 1);

    // Installed once every box exists. findChildren also finds nested boxes, such as the
    // timeline's GroupBox20, so each box places its help button on every resize.
    for (auto* box : page_->findChildren<QGroupBox*>())
        box->installEventFilter(this);

    // The rows above named these controls; the face holds them typed.
    const auto named = [this]<typename W>(W*& slot, const char* name) {
        slot = page_->findChild<W*>(QString::fromLatin1(name));
        // Q_ASSERT only acts in debug builds; in a release build a missing name leaves the slot
        // null.
        Q_ASSERT(slot);
    };
    named(face_.portSelector, "Combo_PortNum");
    named(face_.progress, "ProgressBar");
    named(face_.lineFailure, "Label21");
    named(face_.downloadShutters, "Send_Button_RS");
    named(face_.downloadConservatory, "Send_Button_WS");
    named(face_.uploadShutters, "Read_Button_RS");
    named(face_.uploadConservatory, "Read_Button_WS");
    named(face_.preview, "Vorschau_Button");
    named(face_.save, "SaveToDisk_Button");
    named(face_.load, "Read_From_Disk");
    named(face_.weekPlan, "Wochenplan_Button");
}

QWidget* ScheduleEditor::buildMask()
{
    QGroupBox* box = group("GroupBox_Schaltzeiten", "Schaltzeiten anzeigen und ändern", page_);
    helpButton("Help_FS", box);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(5, 4, 5, 6);
    grid->setHorizontalSpacing(3);
    grid->setVerticalSpacing(2);

    wochentag_ = selector("CB_Wochentag", box, 42);
    setItems(wochentag_, items::weekdays());

    auto* raum = new NameCombo(box);
    raum->setObjectName(QStringLiteral("CB_Raum"));
    // Editable, so a name can be typed. NoInsert stops Enter from adding the typed text as a new
    // item.
    raum->setEditable(true);
    raum->setInsertPolicy(QComboBox::NoInsert);
    raum->setCompleter(nullptr);   // a completion would overwrite what is typed
    raum->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    raum->setMinimumContentsLength(0);
    raum->setMinimumWidth(88);
    // Opening the list renames a typed motor first, as Enter and leaving the selector do.
    raum->beforePopup = [this] { renameTypedMotor(); };
    raum_ = raum;

    nummer_ = selector("CB_Schaltzeit_Nr", box, 44);
    // Nine numbers; the ninth, a blank, names no record.
    setItems(nummer_, {"1", "2", "3", "4", "5", "6", "7", "8", " "});
    upDown_ = selector("CB_Up_Down", box, 40, "Laufrichtung");
    upDown_->addItems(arrowItemsUpDown());
    QFont arrows = upDown_->font();
    arrows.setPixelSize(15);
    // A larger font for the arrow items only.
    upDown_->setFont(arrows);
    schaltzeit_ = selector("CB_Schaltzeit", box, 60, "Aktivierungs-Uhrzeit");
    setItems(schaltzeit_, items::switchingTimes());
    schaltzeit_->setMaxVisibleItems(24);
    dauer_ = selector("CB_Dauer", box, 50, "Laufzeit des Motors bei Aktivierung");
    setItems(dauer_, items::switchingDurations());
    dauer_->setMaxVisibleItems(20);
    gruppe_ = selector("CB_Gruppe", box, 68, "Schaltzeit gilt für mehrere Wochentage");
    // Day 0's groups to start with; setGroupItems swaps them when the day changes.
    setItems(gruppe_, schedule::groupItems(0));
    funktion_ = selector("CB_Funktion", box, 58, "Zufallsfunktion, Astro-Funktion");
    setItems(funktion_, items::switchingFunctions());

    struct Column {
        const char* label;
        QComboBox* combo;
    };
    const Column columns[] = {
        {"Tag", wochentag_},        {"Motor- bzw. Raumname", raum_}, {"Schalt- Zeit-Nr.", nummer_},
        {"Auf- Ab", upDown_},       {"Schaltzeit", schaltzeit_},     {"Schalt- dauer", dauer_},
        {"Gruppe", gruppe_},        {"Funktion", funktion_},
    };
    int col = 0;
    for (const Column& c : columns) {
        auto* label = new QLabel(QString::fromUtf8(c.label), box);
        // E.g. "Label_CB_Wochentag", named after its selector.
        label->setObjectName(QStringLiteral("Label_") + c.combo->objectName());
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        label->setBuddy(c.combo);
        // Two-word headings break at their blank, as on the form.
        label->setMaximumWidth(std::max(c.combo->minimumWidth(), label->fontMetrics().horizontalAdvance(label->text().section(QLatin1Char(' '), -1))));
        grid->addWidget(label, 0, col);
        grid->addWidget(c.combo, 1, col);
        ++col;
    }
    // A wider window gives the name room first, the rest stays compact.
    raum_->setMaximumWidth(160);
    // col is 8 after the loop, so the empty ninth column gets stretch 3 and most of the spare
    // width. The name column gets stretch 1, up to its 160-pixel cap.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(col, 3);

    // Show, Store and Mark; a pick raises Store before Mark.
    connect(wochentag_, &QComboBox::activated, this, &ScheduleEditor::CB_WochentagClick);
    connect(nummer_, &QComboBox::activated, this, &ScheduleEditor::CB_WochentagClick);
    // Show runs first with the new motor, then the chosen index is remembered for a rename.
    connect(raum_, &QComboBox::activated, this, [this](int index) {
        CB_WochentagClick();
        CB_RaumChange(index);
    });
    for (QComboBox* value : {upDown_, schaltzeit_, dauer_, gruppe_, funktion_}) {
        connect(value, &QComboBox::activated, this, [this] {
            CB_SchaltzeitClick();
            CB_FunktionChange();
        });
    }
    // textEdited comes only from typing, not from setEditText, so typed_ marks user input alone.
    connect(raum_->lineEdit(), &QLineEdit::textEdited, this, [this] { typed_ = true; });
    // A long name shows its beginning, not its end.
    connect(raum_, &QComboBox::currentIndexChanged, this, [this] { raum_->lineEdit()->setCursorPosition(0); });
    raum_->installEventFilter(this);
    // Keys typed into the name reach the line edit, not the combo, so both are watched for Enter
    // and leaving.
    raum_->lineEdit()->installEventFilter(this);
    return box;
}

QWidget* ScheduleEditor::buildCopyGroup()
{
    QGroupBox* box = group("GroupBox_Kopieren", "Schaltzeiten kopieren", page_);
    helpButton("Help_SchZeitCopy", box);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(6, 4, 6, 6);
    row->setSpacing(4);
    auto* from = new QLabel(QStringLiteral("von:"), box);
    from->setObjectName(QStringLiteral("Label_von"));
    copyFrom_ = new NameLabel(box);
    copyFrom_->setObjectName(QStringLiteral("copy_from_label"));
    copyFrom_->setToolTip(QStringLiteral("Auswählen durch Anklicken in der Liste"));
    copyFrom_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    copyFrom_->setMargin(1);
    copyFrom_->setFixedWidth(110);
    auto* to = new QLabel(QStringLiteral("nach:"), box);
    to->setObjectName(QStringLiteral("Label_nach"));
    copyRaum_ = selector("CB_Copy_Raum", box, 110, "Ziel-Motor");
    row->addWidget(from);
    row->addWidget(copyFrom_, 1);
    row->addSpacing(6);
    row->addWidget(to);
    row->addWidget(copyRaum_);
    connect(copyRaum_, &QComboBox::activated, this, &ScheduleEditor::CB_Copy_RaumChange);
    return box;
}

QWidget* ScheduleEditor::buildLists()
{
    auto* area = new QWidget(page_);
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(0);

    // The lists' font: Courier-like at the size of the window's text, so a
    // 108-character line fits the 753-pixel list.
    QFont font = fixedPitchFont();
    // A fixed pixel size keeps the character grid the same whatever the window font is.
    font.setPixelSize(11);
    const struct {
        const char* name;
        ListOrder order;
        QListWidget** list;
    } lists[] = {{"DatenListe_Tag", ListOrder::ByDay, &tagListe_}, {"DatenListe_Motor", ListOrder::ByMotor, &motorListe_}};
    for (const auto& l : lists) {
        auto* list = new QListWidget(area);
        list->setObjectName(QString::fromLatin1(l.name));
        list->setFont(font);
        list->setUniformItemSizes(true);
        // The minimum width is kListWidth, the width the click rule counts in.
        list->setMinimumWidth(kListWidth);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        list->setToolTip(QStringLiteral("Anklicken überträgt Werte in Eingabemasken (oben links)"));
        // Placeholder lines until rebuildLists fills them from the model.
        setListLines(list, schedule::initialListLines(l.order));
        // The viewport receives the mouse presses, the list itself the key presses; the event
        // filter handles both.
        list->viewport()->installEventFilter(this);
        list->installEventFilter(this);
        // clicked follows the mouse press, so mouseDownX_ already holds this click's x.
        connect(list, &QListWidget::clicked, this, [this, list] { DatenListe_TagClick(list); });
        // Only the keys move the line here; the program's own moves follow
        // the cursor and need no pick.
        connect(list, &QListWidget::currentRowChanged, this, [this, list] {
            if (keyPressedIn_ == list)
                DatenListe_TagKeyMove(list);
        });
        // Both lists share the same cell; the Tag and Motor buttons show one and hide the other.
        grid->addWidget(list, 2, 0, 1, 2);
        *l.list = list;
    }

    // "Liste sortieren nach:" shares its line with the first heading.
    auto* sort = new QHBoxLayout;
    sort->setSpacing(4);
    auto* sortLabel = new QLabel(QStringLiteral("Liste sortieren nach:"), area);
    sortLabel->setObjectName(QStringLiteral("Label_Sortieren"));
    QPushButton* byDay = button("TagButton", QStringLiteral("Tag"), area);
    byDay->setToolTip(QStringLiteral("Liste sortieren nach Tag"));
    QPushButton* byMotor = button("MotorButton", QStringLiteral("Motor- bzw. Raum"), area);
    byMotor->setToolTip(QStringLiteral("Liste sortieren nach Motor"));
    sort->addWidget(sortLabel);
    sort->addWidget(byDay);
    sort->addWidget(byMotor);
    sort->addStretch(1);
    grid->addLayout(sort, 0, 0, 1, 2);
    connect(byDay, &QPushButton::clicked, this, &ScheduleEditor::TagButtonClick);
    connect(byMotor, &QPushButton::clicked, this, &ScheduleEditor::MotorButtonClick);

    // The headings share the lists' character grid; indent them by the
    // frame and the item margin so "Nr. 1" sits over the first time.
    const int indent = tagListe_->frameWidth() + tagListe_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1;
    const struct {
        const char* name;
        std::string text;
        int row;
    } headings[] = {{"Label_Kopf_Schaltzeit", schedule::headingOverCells(), 0},
                    {"Label_Kopf_Nr", schedule::headingNumbers(), 1}};
    for (const auto& h : headings) {
        auto* label = new QLabel(text(h.text), area);
        label->setObjectName(QString::fromLatin1(h.name));
        label->setFont(font);
        label->setContentsMargins(indent, 0, 0, 0);
        // Mouse events pass through the headings to whatever lies beneath.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Row 0 is shared with the sort buttons and row 1 holds the numbers, both directly above
        // the lists in row 2.
        grid->addWidget(label, h.row, 0, 1, 2, Qt::AlignLeft | Qt::AlignBottom);
    }
    return area;
}

QWidget* ScheduleEditor::buildTimeline()
{
    auto* row = new QWidget(page_);
    auto* layout = new QGridLayout(row);
    layout->setContentsMargins(0, 2, 0, 0);
    layout->setHorizontalSpacing(8);
    layout->setVerticalSpacing(0);

    tagUndMotor_ = new NameLabel(row);
    tagUndMotor_->setObjectName(QStringLiteral("Tag_und_Motor"));
    QFont bold = tagUndMotor_->font();
    bold.setBold(true);
    tagUndMotor_->setFont(bold);
    tagUndMotor_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* box = new QGroupBox(row);
    box->setObjectName(QStringLiteral("GroupBox20"));
    // The 25-pixel box leaves 6 px above and 6 px below the 13-pixel strip placed at y 6.
    box->setFixedSize(657, 25);
    timeline_ = new BarStrip(QStringLiteral("B"), box);
    timeline_->setGeometry(0, 6, 657, BarStrip::kBarHeight);
    // The scale computes its ticks on the same row width the bars are laid out on and is fixed to
    // the box's 657 px.
    auto* scale = new HourScale(schedule::kTimelineRowWidth, row);
    scale->setObjectName(QStringLiteral("Timeline_Stunden"));
    scale->setFixedWidth(657);

    layout->addWidget(tagUndMotor_, 0, 0);
    layout->addWidget(box, 0, 1);
    layout->addWidget(scale, 1, 1);
    // The spare width goes to column 0, so the right-aligned title sits against the timeline box.
    layout->setColumnStretch(0, 1);
    return row;
}


QWidget* ScheduleEditor::buildPortGroup()
{
    QGroupBox* box = group("GroupBox_Port", "Port", page_);
    helpButton("Help_Port", box);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(6, 4, 6, 6);
    grid->setSpacing(4);
    auto* portCombo = new QComboBox(box);
    portCombo->setObjectName(QStringLiteral("Combo_PortNum"));
    portCombo->setToolTip(QStringLiteral("Serielle Schnittstelle"));
    portCombo->setMaxVisibleItems(16);
    setItems(portCombo, items::ports());
    // After the sixteen numbers: a device path of the user's own, and a
    // serial server in the network.
    portCombo->addItem(QStringLiteral("Ger\u00e4t eingeben\u2026"));
    portCombo->addItem(QStringLiteral("Netzwerk\u2026"));
    auto* progress = new QProgressBar(box);
    progress->setObjectName(QStringLiteral("ProgressBar"));
    progress->setTextVisible(false);
    progress->setFixedHeight(16);
    // Showing the bar or the line's failure must not widen the page (and so
    // the window): both keep their room whether shown or not.
    progress->setMinimumWidth(40);
    QSizePolicy keepRoom = progress->sizePolicy();
    // The bar keeps its room even while hidden.
    keepRoom.setRetainSizeWhenHidden(true);
    progress->setSizePolicy(keepRoom);
    auto* lineError = new QLabel(box);
    lineError->setObjectName(QStringLiteral("Label21"));
    // The label is always wide enough for "Fehler RS232" plus 4 px.
    lineError->setMinimumWidth(lineError->fontMetrics().horizontalAdvance(QStringLiteral("Fehler RS232")) + 4);
    grid->addWidget(portCombo, 0, 0);
    grid->addWidget(progress, 0, 1);
    grid->addWidget(lineError, 0, 2);
    grid->setColumnStretch(1, 1);
    return box;
}

// One filter serves every group box, CB_Raum and its line edit, and both lists with their
// viewports; it tells them apart by the watched object.
bool ScheduleEditor::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Resize:
        if (auto* box = qobject_cast<QGroupBox*>(watched))
            placeHelpButton(box);
        break;
    case QEvent::KeyRelease:
        // Any key release ends the key move, whichever object receives it.
        keyPressedIn_ = nullptr;
        break;
    case QEvent::KeyPress:
        // qobject_cast yields null for anything but a list, so a key pressed elsewhere, such as in
        // CB_Raum, stops list rows from counting as key moves.
        keyPressedIn_ = qobject_cast<QListWidget*>(watched);
        if (keyPressedIn_)
            rowBeforeKey_ = keyPressedIn_->currentRow();
        if (watched == raum_ || watched == raum_->lineEdit()) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                renameTypedMotor();   // CB_RaumKeyPress
                // Consuming Enter stops the combo from handling it after the rename.
                return true;
            }
        }
        break;
    case QEvent::FocusOut:
        // The list opening is handled before the popup takes the focus.
        if (watched == raum_ && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            renameTypedMotor();   // CB_RaumExit
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:   // the second press of a double click picks too
        for (QListWidget* list : {tagListe_, motorListe_}) {
            if (list && watched == list->viewport()) {
                // The press is in viewport coordinates and is mapped to the list's, the frame the
                // click rule counts in.
                const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
                DatenListe_TagMouseDown(list->viewport()->mapTo(list, at).x());
            }
        }
        break;
    default:
        break;
    }
    // Apart from the consumed Enter, every event continues to its target.
    return QObject::eventFilter(watched, event);
}

}  // namespace lumivox
