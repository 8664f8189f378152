/*
 * Builds the Parameter page on the given widget and keeps its controls in step with the settings
 * image held by the PageContext. The constructor creates the three selector group boxes first,
 * because buildSelectors finds them by object name; then come the selectors, the alarm lists, the
 * 32 group check boxes and the antenna group. User picks write straight into the image.
 * ParameterEnter and showGroupMasks copy the image back into the controls without writing anything
 * back. The widget pointers kept here reach the automation face through fillFace.
 */
#include "automation/parameter_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyleOptionButton>
#include <QToolButton>
#include <algorithm>

#include "automation/automation_editors.h"
#include "automation/automation_face.h"
#include "automation/page_parts.h"
#include "automation/profile_copy.h"
#include "core/record_tables.h"
#include "core/text.h"
#include "widgets/page_context.h"
#include "widgets/widgets.h"

namespace lumivox {

namespace {

// A help button sits at the group's right edge, 30 px in from its width; groups without a help
// name get none.
QGroupBox* groupBox(QWidget* page, const char* name, const char* title, Box at, const char* help = nullptr)
{
    auto* group = new QGroupBox(QString::fromUtf8(title), page);
    group->setObjectName(QString::fromLatin1(name));
    group->setGeometry(at.x, at.y, at.w, at.h);
    if (help)
        helpButton(group, QString::fromLatin1(help))->setGeometry(at.w - 30, 14, 22, 22);
    return group;
}

// The six selectors of the Parameter record: where each sits, its caption
// and hint. The field, file key and items come from the record table.
struct SelectorRow {
    const char* name;       // objectName, the same as the field's
    const char* group;      // objectName of its group box
    const char* caption;    // UTF-8
    const char* hint;       // UTF-8
    // Through this member pointer one row finds its items in the record table, shows the field in
    // ParameterEnter and stores picks in the activated handler.
    int32_t rec::Parameter::*member;
    // at.w is the selector's width; the selector starts kCaptionW to the right of at.x.
    Box at;                 // caption and selector in one row inside the group
};

// Every selector starts this far right of its caption, e.g. 8 + 130 = 138.
constexpr int kCaptionW = 130;
// In the Wintergarten group the rows at y 40 and 92 leave y 66 free for the profile-copy row that
// buildSelectors adds.
constexpr SelectorRow kSelectors[] = {
    {"ZufallsZeitspanne", "GroupBox15", "Zufalls-Zeitspanne", "Für die Zufallsfunktion im Bereich \"Schaltzeiten\"",
     &rec::Parameter::ZufallsZeitspanne, {8, 20, 80, 0}},
    {"BeschattungsHysterese", "GroupBox_SensorTypen", "Beschattungs-Hysterese",
     "Schalt-Hysterese des Helligkeitswertes bei Beschattungs-Automatik", &rec::Parameter::BeschattungsHysterese,
     {8, 40, 70, 0}},
    {"OffsetAussentemperatur", "GroupBox_SensorTypen", "Offset Außentemperatur", "Offset Außentemperatur",
     &rec::Parameter::OffsetAussentemperatur, {8, 66, 70, 0}},
    {"OffsetInnentemperatur", "GroupBox_SensorTypen", "Offset Innentemperatur", "Offset Innentemperatur",
     &rec::Parameter::OffsetInnentemperatur, {8, 92, 70, 0}},
    {"AktivesProfil", "GroupBox_WintergStrg", "Aktives Profil", "Umschalten zwischen Standard- und Alternativ-Profil",
     &rec::Parameter::AktivesProfil, {8, 40, 80, 0}},
    {"Heiz_Hysterese", "GroupBox_WintergStrg", "Schalt-Hysterese Heizung", "Schalt-Hysterese Heizung",
     &rec::Parameter::Heiz_Hysterese, {8, 92, 80, 0}},
};

// Linear search of the record table by member pointer. A member that is not in the table gets an
// empty list, so its combo box stays empty.
const ItemList& itemsOf(int32_t rec::Parameter::*member)
{
    for (const auto& field : tables::kParameterFields)
        if (field.member == member)
            return field.items();
    static const ItemList none;
    return none;
}

QComboBox* selector(QWidget* page, const SelectorRow& row)
{
    return control<QComboBox>(page, QString::fromLatin1(row.name));
}

// Alarm-Setup: eight lists 54 px apart, each name centred under its list,
// every other name a line lower, so a name may take two columns.
constexpr int kAlarmPitch = 54, kAlarmNameW = 2 * kAlarmPitch - 4, kAlarmNameLine = 15;

// A name too long for its room loses its middle, not its end: "Markise Süd"
// and "Markise West" stay apart. The tooltip always holds the whole name.
QString fitted(const QWidget* w, const QString& name, int width)
{
    // elidedText returns the name unchanged when it fits within width.
    return w->fontMetrics().elidedText(name, Qt::ElideMiddle, width);
}

void showAlarmName(QLabel* label, const QString& name, int centre)
{
    // The label shrinks to the fitted text plus 4 px and is re-centred on centre. std::max keeps
    // its left edge at least 4 px in: for the first list (x 20, width 44) centre is 41, so a
    // 104-px label would start at -11 and is moved to 4.
    const QString shown = fitted(label, name, kAlarmNameW);
    const int w = label->fontMetrics().horizontalAdvance(shown) + 4;
    label->setGeometry(std::max(4, centre - w / 2), label->y(), w, label->height());
    label->setText(shown);
    label->setToolTip(name);
}

void showGroupName(QCheckBox* box, const QString& name)
{
    QStyleOptionButton option;
    option.initFrom(box);
    // subElementRect gives the room the style leaves for the text beside the indicator, for the
    // box's current geometry; 2 px of it are kept spare.
    const int room = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box).width();
    box->setText(fitted(box, name, room - 2));
    box->setToolTip(name);
}

}  // namespace

ParameterPage::ParameterPage(PageContext& context, QWidget* page) : context_(context), page_(page)
{
    // Without a page no control is built and every widget pointer stays null. showGroupMasks and
    // the name and alarm steps of ParameterEnter then do nothing.
    if (!page)
        return;
    // These groups must exist before buildSelectors, which looks them up by object name.
    groupBox(page, "GroupBox15", "Zufalls-Steuerung", {4, 0, 252, 52}, "Help_ZufallSpanne");
    sensorTypes_ = groupBox(page, "GroupBox_SensorTypen", "Sensor-Typen", {4, 56, 252, 122}, "Help_SensorTypen");
    conservatory_ =
        groupBox(page, "GroupBox_WintergStrg", "Wintergartensteuerungen", {4, 182, 252, 124}, "Help_Wintergarten");
    buildSelectors(page);
    buildAlarmSetup(page);
    buildGroups(page);
    buildAntenna(page);
}

void ParameterPage::buildSelectors(QWidget* page)
{
    for (const SelectorRow& row : kSelectors) {
        auto* group = control<QGroupBox>(page, QString::fromLatin1(row.group));
        auto* caption = new QLabel(QString::fromUtf8(row.caption), group);
        caption->setObjectName(QString::fromLatin1(row.name) + QStringLiteral("_Label"));
        caption->setGeometry(row.at.x, row.at.y, kCaptionW, 22);
        auto* combo = new QComboBox(group);
        combo->setObjectName(QString::fromLatin1(row.name));
        combo->setToolTip(QString::fromUtf8(row.hint));
        setItems(combo, itemsOf(row.member));
        combo->setGeometry(row.at.x + kCaptionW, row.at.y, row.at.w, 22);
        // A pick stores its index and nothing else; the profile also
        // switches what every editor edits.
        if (row.member == &rec::Parameter::Heiz_Hysterese) {
            heatingHysteresis_ = combo;
            heatingHysteresisLabel_ = caption;
        } else if (row.member == &rec::Parameter::AktivesProfil) {
            activeProfile_ = combo;
        }
        // activated fires only on a user pick, not on setCurrentIndex, so ParameterEnter showing
        // the image writes nothing back.
        connect(combo, &QComboBox::activated, this, [this, member = row.member](int index) {
            context_.image().Parameter.*member = index;
            // AktivesProfilClick stores the index again and also moves the edited profile.
            if (member == &rec::Parameter::AktivesProfil)
                AktivesProfilClick(index);
        });
    }
    auto* copyLabel = new QLabel(QStringLiteral("Standard-Profil kopieren "), conservatory_);
    copyLabel->setObjectName(QStringLiteral("Parameter_Label6"));
    copyLabel->setGeometry(8, 66, kCaptionW, 22);
    auto* copy = new QPushButton(QStringLiteral("Jetzt kopieren"), conservatory_);
    copyProfile_ = copy;
    copy->setObjectName(QStringLiteral("Profil_Kopieren"));
    copy->setToolTip(QStringLiteral("Kopiert alle Einstellungen des Standard-Profils auf das Alternativ-Profil"));
    copy->setGeometry(8 + kCaptionW, 65, 80, 24);
    connect(copy, &QPushButton::clicked, this, &ParameterPage::Profil_KopierenClick);
}

void ParameterPage::buildAlarmSetup(QWidget* page)
{
    QGroupBox* group = groupBox(page, "GroupBox_AlarmSetUp", "Alarm-Setup", {262, 0, 537, 112}, "Help_Alarm");
    for (int m = 0; m < kMotors; ++m) {
        // Lists stand 54 px apart from x 20, e.g. the second at 74. Each gets 104 px of label
        // room, about two columns.
        const ArrowList built =
            arrowListBox(group, QStringLiteral("AS_%1").arg(m + 1), 20 + m * kAlarmPitch, 22, kAlarmNameW);
        // Every odd list's label moves down 15 px, so neighbouring labels wider than the 54-px
        // pitch do not cover each other.
        built.name->move(built.name->x(), built.name->y() + (m % 2) * kAlarmNameLine);
        QListWidget* list = built.list;
        alarmLists_[m] = list;
        alarmNames_[m] = built.name;
        // Connected after arrowListBox has already selected row 1, so building the list writes
        // nothing into the image.
        connect(list, &QListWidget::currentRowChanged, this, [this, m](int row) {
            // A cleared selection sends -1, which is not stored; the image then keeps its
            // out-of-range value.
            if (row >= 0)
                context_.image().AlarmPattern[m] = row;
        });
    }
    auto* status = new QLabel(QStringLiteral("Status"), group);
    status->setObjectName(QStringLiteral("Label31"));
    status->setGeometry(454, 40, 70, 16);
    auto* field = new QLineEdit(QStringLiteral("Kein Alarm"), group);
    field->setObjectName(QStringLiteral("AlarmStatus"));
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::NoFocus);
    field->setGeometry(440, 58, 88, 22);
    alarmSetUp_ = group;
    alarmStatus_ = field;
}

void ParameterPage::buildGroups(QWidget* page)
{
    QGroupBox* group =
        groupBox(page, "GroupBox_GZS", "Gruppen-Zentralsteuerung", {262, 116, 537, 224}, "Help_GZS");
    groupControl_ = group;
    constexpr int kLeft = 8, kHeadingX = 126, kTop = 40, kRow = 22;
    // The spaces in this heading decide where the four columns of boxes stand.
    auto* heading = new QLabel(QStringLiteral("Gruppe 1      Gruppe 2      Gruppe 3      Gruppe 4"), group);
    heading->setObjectName(QStringLiteral("Label20"));
    heading->setGeometry(kHeadingX, 20, 400, 16);
    // Each column of boxes stands under its title in the heading.
    const QFontMetrics fm(heading->font());
    for (int g = 0; g < 4; ++g) {
        const QString title = QStringLiteral("Gruppe %1").arg(g + 1);
        // Centre of a title = heading x + width of the text before it + half its own width; for
        // "Gruppe 1" the text before it is empty, so the centre is 126 plus half the title.
        const int centre = kHeadingX + fm.horizontalAdvance(heading->text().left(heading->text().indexOf(title))) +
                           fm.horizontalAdvance(title) / 2;
        for (int m = 0; m < kMotors; ++m) {
            auto* box = new QCheckBox(group);
            // Box names run CheckBox1..CheckBox32 as 8g+m+1; group 2, motor 3 (g 1, m 2) is
            // CheckBox11.
            box->setObjectName(QStringLiteral("CheckBox%1").arg(8 * g + m + 1));
            if (g == 0) {
                // The motor name stands left of the first column, with all the room there is.
                box->setLayoutDirection(Qt::RightToLeft);
                // The box spans from the left edge to 9 px past the column centre. Right-to-left
                // puts its indicator at the right end, in line with the 18-px boxes of the other
                // columns, and leaves everything to the left for the motor name.
                box->setGeometry(kLeft, kTop + m * kRow, centre + 9 - kLeft, 20);
            } else {
                box->setGeometry(centre - 9, kTop + m * kRow, 18, 20);
            }
            groupBoxes_[8 * g + m] = box;
            // Each toggle recomputes only the toggled group's mask.
            connect(box, &QCheckBox::toggled, this, [this, g] { storeGroupMask(g); });
        }
    }
    // A file replaces the masks with the rest of the image.
    connect(&context_, &PageContext::imageReplaced, this, &ParameterPage::showGroupMasks);
    // Fills the boxes from the image as it is when the page is built.
    showGroupMasks();
}

void ParameterPage::storeGroupMask(int group)
{
    // All 32 boxes are converted, but only the toggled group's mask is written; the image keeps
    // the other groups' masks.
    std::array<bool, 32> checks{};
    for (int i = 0; i < 32; ++i)
        checks[i] = groupBoxes_[i]->isChecked();
    context_.image().GruppenZentralsteuerung.Gruppe[group] = GroupMasksFromChecks(checks)[group];
}

void ParameterPage::showGroupMasks()
{
    // Without a page there are no boxes to fill.
    if (!groupBoxes_[0])
        return;
    const std::array<bool, 32> checks = ChecksFromGroupMasks(context_.image().GruppenZentralsteuerung.Gruppe);
    for (int i = 0; i < 32; ++i) {
        const QSignalBlocker quiet(groupBoxes_[i]);   // showing the image writes nothing back
        groupBoxes_[i]->setChecked(checks[i]);
    }
}

void ParameterPage::buildAntenna(QWidget* page)
{
    QGroupBox* group = groupBox(page, "GroupBox14", "Antennenausrichtung", {4, 310, 252, 60});
    auto* button = new QPushButton(QStringLiteral("DCF-77 Empfangs-Indikator"), group);
    button->setObjectName(QStringLiteral("DCF77Button"));
    button->setToolTip(QStringLiteral("Zur Kontrolle der DCF-77 Antenne (Zeit-Funksignal)"));
    button->setGeometry(8, 22, 170, 26);
    auto* lamp = new ShapeWidget(QStringLiteral("DCF_LED"), QColor(0x00, 0x80, 0x00), group);
    lamp->setShape(ShapeWidget::Shape::Circle);
    lamp->setFixedSize(20, 20);
    lamp->move(200, 25);
    lamp->setToolTip(QStringLiteral("Sollte regelmäßig blinken, andernfalls DCF-77-Antenne justieren"));
    lamp->hide();
    timeSignalButton_ = button;
    timeSignalLamp_ = lamp;
}

QListWidget* ParameterPage::alarmList(int motor) const
{
    // An out-of-range motor gives null instead of reading past the array.
    return motor >= 0 && motor < kMotors ? alarmLists_[motor] : nullptr;
}

void ParameterPage::fillFace(AutomationFace& face) const
{
    // Only the alarm field is tested; without a page every pointer handed over below is null.
    if (alarmStatus_)
        face.fields(LiveValue::Alarm) << alarmStatus_;
    face.timeSignalButton = timeSignalButton_;
    face.timeSignalLamp = timeSignalLamp_;
    face.heatingHysteresis = heatingHysteresis_;
    face.heatingHysteresisLabel = heatingHysteresisLabel_;
    face.sensorTypes = sensorTypes_;
    face.alarmSetUp = alarmSetUp_;
    face.conservatorySettings = conservatory_;
    face.groupControl = groupControl_;
    face.activeProfile = activeProfile_;
    face.copyProfile = copyProfile_;
}

void ParameterPage::startUp()
{
    ParameterEnter();
}

void ParameterPage::ParameterEnter()
{
    const SettingsImage& model = context_.image();
    for (int m = 0; m < kMotors; ++m) {
        // Motor names are held in the image as Windows-1252 bytes.
        const QString name = fromWindows1252(model.MotorNamen[m]);
        if (QLabel* label = alarmNames_[m])
            showAlarmName(label, name, alarmLists_[m]->geometry().center().x());
        if (QCheckBox* box = groupBoxes_[m])   // group 1's column carries the names
            showGroupName(box, name);
        // A reaction outside the three rows selects none.
        if (QListWidget* list = alarmList(m)) {
            const int32_t row = model.AlarmPattern[m];
            // Setting a row sends currentRowChanged, so a valid row is written back unchanged,
            // while -1 is not stored.
            list->setCurrentRow(row >= 0 && row < list->count() ? row : -1);
        }
    }
    for (const SelectorRow& row : kSelectors)
        if (QComboBox* combo = selector(page_, row)) {
            const int32_t index = model.Parameter.*row.member;
            // An index outside the items shows no item. setCurrentIndex does not send activated,
            // so nothing is written.
            combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
        }
}

void ParameterPage::AktivesProfilClick(int index)
{
    // Only a valid profile index changes anything or sends the signal.
    if (index < 0 || index >= kProfiles)
        return;
    SettingsImage& model = context_.image();
    model.Parameter.AktivesProfil = index;
    // The edited profile follows the active one, and profileChanged lets listeners switch to its
    // records.
    model.BearbeitetesProfil = index;
    emit profileChanged();
}

void ParameterPage::Profil_KopierenClick()
{
    // Only the image changes here; nothing on screen is refreshed.
    copyStandardToAlternative(context_.image());
}

}  // namespace lumivox
