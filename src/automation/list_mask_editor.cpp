/*
 * Builds one automation editor's mask and list from an EditorDescription and keeps both in step
 * with the settings image. The constructor makes the head row and the table's controls through
 * build(), binding each selector to a FieldAccess as a Bound with the on/off selector first, then
 * places captions and selectors and creates one list row per motor. User events write into the
 * image through the Bound fields and end in commit(), which flags the record, reloads the mask,
 * rebuilds the list lines through the description's line function and reloads partner masks. The
 * flag selecting_ stops row changes made by code from re-entering listClicked.
 */
#include "automation/list_mask_editor.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QToolButton>
#include <algorithm>

#include "automation/page_parts.h"
#include "widgets/page_context.h"
#include "core/text.h"
#include "widgets/widgets.h"

namespace lumivox {

namespace {

// Height for any control whose table height is 0; a label taller than this word-wraps.
constexpr int kRowHeight = 22;
// Width of the on/off selector; arrangeMask ends the motor selector 6 pixels before it.
constexpr int kOnOffWidth = 52;
// The help button sits this wide and 8 pixels inside the frame's right edge.
constexpr int kHelpWidth = 22;
const char* const kListHint = "Anklicken überträgt Werte in Eingabemasken (links), Doppel-Klick für EIN / AUS";

// Null table text gives a null QString, so optional hints and captions stay empty.
QString utf8(const char* text) { return text ? QString::fromUtf8(text) : QString(); }

// "Key" names a field of the editor's own record, "Stem.Key" one of another.
FieldAccess resolveField(const EditorDescription& description, const char* field)
{
    std::string_view text(field);
    std::string_view stem = description.stem;
    // Only the first dot splits: "A.B" gives stem "A" and key "B"; without a dot the description's
    // own stem is kept.
    if (auto dot = text.find('.'); dot != std::string_view::npos) {
        stem = text.substr(0, dot);
        text = text.substr(dot + 1);
    }
    // An unknown name is a typo in a table: value() stops the program at once.
    return automaticField(stem, text).value();
}

// The longest run of blanks in a caption: (start, length).
std::pair<int, int> blankRun(const QString& text)
{
    // A longer run replaces the best so far, so the first of equally long runs wins. Example: "ab
    // c   d" gives (5, 3); text without blanks gives (0, 0).
    int best = 0, bestLength = 0;
    for (int i = 0; i < text.size();) {
        int j = i;
        while (j < text.size() && text[j] == QLatin1Char(' '))
            ++j;
        if (j - i > bestLength) {
            best = i;
            bestLength = j - i;
        }
        // A non-blank character advances by one, and after a run i jumps past it, so each
        // character is read once.
        i = j == i ? i + 1 : j;
    }
    return {best, bestLength};
}

// A caption with a selector sitting in its run of blanks ("größer [30] km/h"),
// or with its second title above a control ("... EIN / AUS"). The text stays
// as it is; the part after the blanks is drawn where the control needs it.
class GapLabel : public QLabel {
public:
    using QLabel::QLabel;

    // Moves selector into the blanks and widens them as far as needed. A
    // selector with an x of its own keeps it (so that the selectors of
    // several such labels line up); the text after the blanks follows it.
    void holdInGap(QWidget* selector)
    {
        const auto [start, length] = splitAtBlanks();
        const QFontMetrics fm(font());
        const int prefixEnd = fm.horizontalAdvance(prefix_);
        // The gap is as wide as the blanks, or as the selector plus 8 pixels if that is wider.
        const int gap = std::max(fm.horizontalAdvance(text().mid(start, length)), selector->width() + 8);
        // x and y here are in the parent's coordinates; a selector without an x of its own is
        // centred in the gap.
        const int selectorX = selector->x() > 0 ? selector->x() : x() + prefixEnd + (gap - selector->width()) / 2;
        selector->move(selectorX, y() + (height() - selector->height()) / 2);
        // suffixX_ is label-relative: the suffix starts after the gap, or 4 pixels past the
        // selector's right edge if that lies further right.
        suffixX_ = std::max(prefixEnd + gap, selector->geometry().right() + 1 - x() + 4);
    }

    // Draws the text after the blanks from x (in the parent's coordinates).
    void placeSuffixAt(int parentX)
    {
        // Called for its side effect: filling prefix_ and suffix_ switches paintEvent to drawing
        // the two parts.
        splitAtBlanks();
        suffixX_ = parentX - x();
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // A label that was never split keeps QLabel painting, so its word wrap and alignment still
        // apply.
        if (prefix_.isNull()) {
            QLabel::paintEvent(event);
            return;
        }
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        const QFontMetrics fm(font());
        // Baseline that centres the glyphs' ascent and descent vertically in the label.
        const int baseline = (height() + fm.ascent() - fm.descent()) / 2;
        painter.drawText(0, baseline, prefix_);
        // The blanks are not drawn; the suffix goes wherever holdInGap or placeSuffixAt put it.
        painter.drawText(suffixX_, baseline, suffix_);
    }

private:
    std::pair<int, int> splitAtBlanks()
    {
        const auto run = blankRun(text());
        prefix_ = text().left(run.first);
        suffix_ = text().mid(run.first + run.second);
        return run;
    }

    // Text before and after the longest run of blanks, set by splitAtBlanks.
    QString prefix_;
    QString suffix_;
    // x of the suffix in the label's own coordinates.
    int suffixX_ = 0;
};

// Arrows read better a little larger than the text around them.
QFont arrowFont(QFont font)
{
    // Fonts set in points grow by 2 points; fonts set in pixels, whose pointSizeF is -1, grow by 3
    // pixels.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() + 2);
    else
        font.setPixelSize(font.pixelSize() + 3);
    font.setBold(true);
    return font;
}

// Items come from the control's own function first, then the field's item list, then up/down
// arrows; only the two arrow sources get the larger bold font.
void fillSelector(QComboBox* combo, const FieldAccess& field, const QStringList& (*own)())
{
    if (own) {
        combo->clear();
        combo->addItems(own());
        combo->setFont(arrowFont(combo->font()));
    } else if (field.items()) {
        setItems(combo, *field.items());
    } else {
        combo->clear();
        combo->addItems(arrowItemsUpDown());
        combo->setFont(arrowFont(combo->font()));
    }
}

}  // namespace

ListMaskEditor::ListMaskEditor(PageContext& context, QWidget* page, const EditorDescription& description, int order)
    : context_(context), description_(description), order_(order)
{
    group_ = new QGroupBox(utf8(description.title), page);
    group_->setObjectName(QString::fromLatin1(description.group));
    group_->setGeometry(description.groupAt.x, description.groupAt.y, description.groupAt.w, description.groupAt.h);
    // head keeps motorName.c_str(), so motorName must live until the build loop is done.
    const std::string motorName = std::string(description.prefix) + "_Raum";
    // One row of motor, on/off and "?" under the caption, flush right, so the
    // "?" stays clear of the caption and inside the frame.
    const int helpX = description.groupAt.w - kHelpWidth - 8;
    const Control head[] = {
        {Part::Caption, description.head.caption, {8, 20, description.groupAt.w - 16, 14}, description.head.captionText},
        {Part::Help, description.head.help, {helpX, 34, kHelpWidth, 0}},
        {Part::Motor, motorName.c_str(), {8, 34, 0, 0}},
        {Part::OnOff, description.head.onOff, {helpX - 6 - kOnOffWidth, 34, kOnOffWidth, 0}},
    };
    // A live field's caption is the label of its column.
    std::vector<std::pair<int, QLabel*>> labelsByX;
    // Head controls are built first, so motor_ and onOff_ exist before arrangeMask and before the
    // signal connections below.
    for (const auto& part : {std::span<const Control>(head), description.controls}) {
        for (const Control& c : part) {
            QWidget* w = build(group_, c);
            if (c.part == Part::Label)
                labelsByX.emplace_back(c.at.x, static_cast<QLabel*>(w));
            if (c.part == Part::Live) {
                QLabel* caption = nullptr;
                // A live field's caption is the last Label built before it with the same x; labels
                // later in the table are not considered.
                for (const auto& [x, label] : labelsByX)
                    if (x == c.at.x)
                        caption = label;
                liveFields_.push_back({static_cast<QLineEdit*>(w), caption});
            }
            w->setObjectName(QString::fromLatin1(c.name));
            // A table height of 0 means one row.
            w->setGeometry(c.at.x, c.at.y, c.at.w, c.at.h ? c.at.h : kRowHeight);
            if (c.hint)
                w->setToolTip(utf8(c.hint));
            // Head controls are never followers, so motor, on/off, caption and help stay visible
            // while the editor is off.
            if (c.part == Part::Selector || c.part == Part::Label || c.part == Part::Derived || c.part == Part::Live)
                followers_.push_back(w);
        }
    }
    // Needs every control built, since it finds captions and selectors by object name.
    arrangeMask();

    const ListDescription& ls = description.list;
    listHeader_ = new QLabel(utf8(ls.headerText), page);
    listHeader_->setObjectName(QString::fromLatin1(ls.header));
    listHeader_->setGeometry(ls.at.x, ls.at.y, ls.at.w, 15);
    list_ = new QListWidget(page);
    list_->setObjectName(QString::fromLatin1(ls.name));
    list_->setFont(fixedPitchFont());
    list_->setToolTip(utf8(kListHint));
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setUniformItemSizes(true);
    for (int i = 0; i < kMotors; ++i)
        list_->addItem(QStringLiteral("Motor"));
    list_->ensurePolished();   // the row height depends on the style's item margins
    // Height fitting every row with no scroll bar: for example 8 rows of 20 pixels and a frame
    // width of 1 give 162.
    const int rows = kMotors * list_->sizeHintForRow(0) + 2 * list_->frameWidth();
    list_->setGeometry(ls.at.x, ls.at.y + 15, ls.at.w, ls.at.h ? ls.at.h : rows);

    // This handler also catches keyboard moves; selecting_ stops it while selectMaskLine sets the
    // row by code.
    QObject::connect(list_, &QListWidget::currentRowChanged, &connections_, [this](int row) {
        if (!selecting_)
            listClicked(row);
    });
    // itemClicked also reports a click on the row that is already current, which changes no row.
    QObject::connect(list_, &QListWidget::itemClicked, &connections_,
                     [this](QListWidgetItem* item) { listClicked(list_->row(item)); });
    QObject::connect(list_, &QListWidget::itemDoubleClicked, &connections_,
                     [this](QListWidgetItem* item) { listDoubleClicked(list_->row(item)); });
    // activated fires only for user picks, not for setCurrentIndex from code, so loading the mask
    // never writes back into the image.
    QObject::connect(motor_, &QComboBox::activated, &connections_, [this] { motorPicked(); });
    for (const Bound& b : selectors_)
        QObject::connect(b.combo, &QComboBox::activated, &connections_, [this, combo = b.combo] { valuePicked(combo); });
}

void ListMaskEditor::arrangeMask()
{
    // "EIN / AUS" of the caption stands over the on/off selector; the motor
    // selector reaches up to it.
    static_cast<GapLabel*>(control<QLabel>(group_, QString::fromLatin1(description_.head.caption)))
        ->placeSuffixAt(onOff_->x());
    motor_->resize(onOff_->x() - 6 - motor_->x(), motor_->height());

    // Only selectors with inGapOf are moved; their table y is ignored because holdInGap centres
    // them on the caption.
    for (const Control& c : description_.controls)
        if (c.part == Part::Selector && c.inGapOf)
            static_cast<GapLabel*>(control<QLabel>(group_, QString::fromLatin1(c.inGapOf)))
                ->holdInGap(control(group_, QString::fromLatin1(c.name)));
}

QWidget* ListMaskEditor::build(QGroupBox* group, const Control& c)
{
    switch (c.part) {
    case Part::Motor:
        motor_ = new QComboBox(group);
        return motor_;
    case Part::OnOff:
    case Part::Selector: {
        auto* combo = new QComboBox(group);
        // The on/off selector is always bound to "EinAus" of the editor's own record; resolveField
        // stops the program if that field is unknown.
        FieldAccess field = resolveField(description_, c.part == Part::OnOff ? "EinAus" : c.field);
        fillSelector(combo, field, c.items);
        if (c.part == Part::OnOff) {
            onOff_ = combo;
            // Put at the front so that selectors_.front() is the on/off field, which commit and
            // listDoubleClicked use for the changed flag and the toggle.
            selectors_.insert(selectors_.begin(), Bound{combo, std::move(field)});
        } else {
            selectors_.push_back(Bound{combo, std::move(field)});
        }
        return combo;
    }
    case Part::Caption:
    case Part::Label: {
        auto* label = new GapLabel(utf8(c.text), group);
        // Labels taller than one row wrap and sit at the bottom; one-row labels are centred
        // vertically.
        label->setWordWrap(c.at.h > kRowHeight);   // two-line captions like "Grenz- Lux-Wert"
        label->setAlignment(Qt::AlignLeft | (label->wordWrap() ? Qt::AlignBottom : Qt::AlignVCenter));
        return label;
    }
    case Part::Help:
        return helpButton(group, QString::fromLatin1(c.name));
    case Part::Derived:
    case Part::Live: {
        auto* field = new QLineEdit(utf8(c.text), group);
        field->setReadOnly(true);
        field->setFocusPolicy(Qt::NoFocus);
        field->setAlignment(Qt::AlignCenter);
        if (c.part == Part::Derived && !c.text)   // the movement arrows
            field->setFont(arrowFont(field->font()));
        return field;
    }
    }
    return nullptr;
}

void ListMaskEditor::linkSharedFields(std::vector<ListMaskEditor*> editors)
{
    // Every ordered pair is visited, so both editors of a pair mark their matching Bounds shared,
    // and each partner is added to partners_ once.
    for (ListMaskEditor* a : editors)
        for (ListMaskEditor* b : editors) {
            if (a == b)
                continue;
            bool linked = false;
            for (Bound& ba : a->selectors_)
                for (const Bound& bb : b->selectors_)
                    if (ba.field.sameField(bb.field)) {
                        ba.shared = true;
                        linked = true;
                    }
            if (linked && std::find(a->partners_.begin(), a->partners_.end(), b) == a->partners_.end())
                a->partners_.push_back(b);
        }
}

int ListMaskEditor::profile() const
{
    return context_.image().BearbeitetesProfil;
}

int ListMaskEditor::maskMotor() const
{
    // Clamped so a motor selector with no current item (-1) still addresses motor 0.
    return std::clamp(motor_->currentIndex(), 0, kMotors - 1);
}

QComboBox* ListMaskEditor::selector(const QString& name) const
{
    const Bound* b = bound(name);
    return b ? b->combo : nullptr;
}

const ListMaskEditor::Bound* ListMaskEditor::bound(const QString& name) const
{
    // Found by object name; the first match wins.
    for (const Bound& b : selectors_)
        if (b.combo->objectName() == name)
            return &b;
    return nullptr;
}

void ListMaskEditor::maskLoad()
{
    SettingsImage& model = context_.image();
    for (const Bound& b : selectors_) {
        // A field that yields no value pointer also leaves its selector without a selection.
        const int32_t* value = b.field.value(model, profile(), maskMotor());
        // A stored index outside the items shows no selection.
        b.combo->setCurrentIndex(value && *value >= 0 && *value < b.combo->count() ? *value : -1);
    }
    // Derived fields read the indexes just set, so they are refreshed last.
    applyDerived();
}

void ListMaskEditor::applyDerived()
{
    auto index = [this](const char* name) {
        const Bound* b = name ? bound(QString::fromLatin1(name)) : nullptr;
        return b ? b->combo->currentIndex() : -1;
    };
    for (const DerivedRow& d : description_.derived) {
        // A missing selector name passes -1 to the row's text function; a null result leaves the
        // field's text as it was.
        QString text = d.text(index(d.a), index(d.b));
        if (auto* field = control<QLineEdit>(group_, QString::fromLatin1(d.name)); field && !text.isNull())
            field->setText(text);
    }
}

void ListMaskEditor::applyVisibility()
{
    const bool on = onOff_->currentIndex() == 0;   // no selection counts as off
    for (QWidget* w : followers_)
        w->setVisible(on);
    if (!on)
        return;
    // Hides work only inside the on state: a listed control vanishes while its selector shows the
    // given index, and the next call first shows all followers again.
    for (const HideRow& h : description_.hides) {
        const Bound* b = bound(QString::fromLatin1(h.selector));
        if (b && b->combo->currentIndex() == h.index)
            if (QWidget* w = control(group_, QString::fromLatin1(h.name)))
                w->hide();
    }
}

void ListMaskEditor::rebuildList()
{
    const SettingsImage& model = context_.image();
    // Each row holds the description's line for that motor in the edited profile, converted from
    // Windows-1252.
    for (int i = 0; i < kMotors; ++i)
        list_->item(i)->setText(fromWindows1252(description_.line(model, profile(), i)));
}

void ListMaskEditor::selectMaskLine()
{
    // Without selecting_, setting the row would run listClicked and, for some editors, a commit.
    selecting_ = true;
    list_->setCurrentRow(maskMotor());
    selecting_ = false;
}

void ListMaskEditor::takeMotorNames()
{
    const auto& names = context_.image().MotorNamen;
    // The previous pick survives clear(); a selector that had none starts at motor 0.
    const int current = motor_->currentIndex();
    motor_->clear();
    for (const std::string& name : names)
        motor_->addItem(fromWindows1252(name));
    motor_->setCurrentIndex(current < 0 ? 0 : current);
    rebuildList();
}

void ListMaskEditor::startUp()
{
    takeMotorNames();
    // Start-up always begins with motor 0, whatever index takeMotorNames kept.
    motor_->setCurrentIndex(0);
    maskLoad();
    applyVisibility();
    selectMaskLine();
}

void ListMaskEditor::pageRefresh()
{
    takeMotorNames();   // rebuilds the list too
    // The mask motor follows the selected list line, or motor 0 when no line is selected.
    motor_->setCurrentIndex(std::max(list_->currentRow(), 0));
    maskLoad();
    applyVisibility();
    selectMaskLine();
}

void ListMaskEditor::commit()
{
    // The on/off Bound is first in selectors_, so its changed flag marks the record of the mask
    // motor.
    if (int32_t* flag = selectors_.front().field.changedFlag(context_.image(), profile(), maskMotor()))
        *flag = 1;
    maskLoad();
    applyVisibility();
    rebuildList();
    selectMaskLine();
    // Partners reload only their mask and visibility; their lists are not rebuilt here.
    for (ListMaskEditor* partner : partners_) {
        partner->maskLoad();
        partner->applyVisibility();
    }
    if (afterCommit_)
        afterCommit_();
}

void ListMaskEditor::storeIndex(const Bound& b, int index)
{
    if (index < 0)
        return;   // no selection: keep what the record holds
    SettingsImage& model = context_.image();
    // Only fields that give a value pointer are written, and writing also sets the record's
    // changed flag.
    if (int32_t* value = b.field.value(model, profile(), maskMotor())) {
        *value = index;
        *b.field.changedFlag(model, profile(), maskMotor()) = 1;
    }
}

void ListMaskEditor::listClicked(int row)
{
    if (row < 0 || row >= kMotors)
        return;
    // Setting the index from code raises no activated, so motorPicked does not run here.
    motor_->setCurrentIndex(row);
    // With listClickCommits the click goes through commit; otherwise it only loads the row's
    // values into the mask.
    if (description_.listClickCommits) {
        commit();
        return;
    }
    maskLoad();
    applyVisibility();
}

void ListMaskEditor::listDoubleClicked(int row)
{
    if (row < 0 || row >= kMotors)
        return;
    motor_->setCurrentIndex(row);
    // Toggles the stored on/off value: 0 becomes 1 and any other value becomes 0; commit then
    // shows it in mask and list.
    if (int32_t* einAus = selectors_.front().field.value(context_.image(), profile(), row))
        *einAus = *einAus == 0 ? 1 : 0;
    commit();
}

void ListMaskEditor::motorPicked()
{
    // A user pick of a motor goes through commit, which also sets that motor's changed flag.
    commit();
}

void ListMaskEditor::valuePicked(QComboBox* selector)
{
    const Bound* picked = bound(selector->objectName());
    if (!picked)
        return;
    storeIndex(*picked, selector->currentIndex());
    // Each rule tied to the picked selector recomputes (first, second) from their current indexes
    // and the mode selector's index, or 0 without one, then both are written back.
    for (const RuleRow& r : description_.rules) {
        if (selector->objectName() != QLatin1String(r.picked))
            continue;
        const Bound* first = bound(QString::fromLatin1(r.first));
        const Bound* second = bound(QString::fromLatin1(r.second));
        const Bound* mode = r.mode ? bound(QString::fromLatin1(r.mode)) : nullptr;
        IndexPair pair = r.rule({first->combo->currentIndex(), second->combo->currentIndex()},
                                mode ? mode->combo->currentIndex() : 0);
        // Indexes set from code raise no activated, so a rule's changes do not start further
        // rules.
        first->combo->setCurrentIndex(pair.first);
        second->combo->setCurrentIndex(pair.second);
        // Stores what each combo now shows rather than the rule's raw pair.
        storeIndex(*first, first->combo->currentIndex());
        storeIndex(*second, second->combo->currentIndex());
    }
    // A field no partner shares commits only this editor.
    if (!picked->shared) {
        commit();
        return;
    }
    std::vector<ListMaskEditor*> editors = partners_;
    editors.push_back(this);
    // Shared fields commit every linked editor in ascending order_, so the joint commit runs in
    // the same order whichever editor was picked.
    std::sort(editors.begin(), editors.end(), [](auto* a, auto* b) { return a->order_ < b->order_; });
    for (ListMaskEditor* e : editors)
        e->commit();
}

}  // namespace lumivox
