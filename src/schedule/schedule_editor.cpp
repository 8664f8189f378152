/*
 * ScheduleEditor ties the page's selectors and its two list widgets to the settings image that
 * PageContext holds. The cursor is the day, motor and number read from three selectors, and
 * image().switchingTime turns it into a record. Show (CB_WochentagClick) copies that record into
 * the value selectors, the list rows and the timeline. Store (CB_SchaltzeitClick) writes the
 * selectors back through schedule::storeEntry and then rebuilds both lists. Motor names flow from
 * the image into CB_Raum and CB_Copy_Raum. A typed rename flows back into the image and is
 * announced through motorNamesChanged. A download runs clearForDownload, then showDownloadStatus,
 * then finishDownload.
 */
#include "schedule/schedule_editor.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <algorithm>

#include "core/text.h"
#include "protocol/settings_wire.h"
#include "schedule/bar_strip.h"
#include "schedule/list_lines.h"
#include "schedule/timeline.h"
#include "widgets/page_context.h"
#include "widgets/widgets.h"

namespace lumivox {

using schedule::ListOrder;

namespace {

QString text(const std::string& bytes)
{
    return fromWindows1252(bytes);
}

}  // namespace

ScheduleEditor::ScheduleEditor(PageContext& context, QWidget* page) : context_(context), page_(page)
{
    // buildPage must come first: it creates raum_ and copyRaum_, which takeMotorNames fills.
    buildPage();
    takeMotorNames();
    // Renames made anywhere refresh both name selectors here, including this editor's own renames.
    connect(&context_, &PageContext::motorNamesChanged, this, &ScheduleEditor::takeMotorNames);
}

ScheduleEditor::~ScheduleEditor() = default;

// ---------------------------------------------------------------- helpers

ScheduleEditor::Cursor ScheduleEditor::cursor() const
{
    return {wochentag_->currentIndex(), raum_->currentIndex(), nummer_->currentIndex()};
}

rec::Schaltzeit* ScheduleEditor::record(const Cursor& c)
{
    // May return null, as for the blank ninth number; every caller checks for it before reading or
    // writing.
    return context_.image().switchingTime(c.day, c.motor, c.number);
}

void ScheduleEditor::setGroupItems(int day, int selectItem)
{
    const ItemList& wanted = schedule::groupItems(day);
    // The items are replaced only when their count or any text differs from the day's set. An
    // unchanged set is left as it is.
    bool same = gruppe_->count() == static_cast<int>(wanted.size());
    for (int i = 0; same && i < gruppe_->count(); ++i)
        same = gruppe_->itemText(i) == text(wanted[static_cast<std::size_t>(i)]);
    if (!same)
        setItems(gruppe_, wanted);
    // selectItem -1 leaves the group selector without a selection.
    gruppe_->setCurrentIndex(selectItem);
}

void ScheduleEditor::showMotorName(int motor)
{
    // The guard skips the -1 a cleared selector reports after a download.
    if (validMotor(motor))
        copyFrom_->setText(text(context_.image().MotorNamen[motor]));
}

void ScheduleEditor::selectMotor(int motor)
{
    raum_->setCurrentIndex(motor);
    // An editable selector keeps typed text when the index does not change.
    raum_->setEditText(raum_->itemText(motor));
    // Position 0 shows the start of a long name rather than its end.
    raum_->lineEdit()->setCursorPosition(0);
    // Showing an item ends any typing, so leaving the selector afterwards renames nothing.
    typed_ = false;
}

void ScheduleEditor::putValues(const rec::Schaltzeit& r)
{
    // A value that matches no item leaves its selector without a selection.
    upDown_->setCurrentIndex(r.Richtung);
    // Each stored value is used directly as the item index of its selector.
    schaltzeit_->setCurrentIndex(r.Uhrzeit);
    dauer_->setCurrentIndex(r.Dauer);
    funktion_->setCurrentIndex(r.Funktion);
}

void ScheduleEditor::setListLines(QListWidget* list, const std::vector<std::string>& lines)
{
    const int n = static_cast<int>(lines.size());
    // Only a change in the line count clears and refills the list. Otherwise each row whose text
    // differs is rewritten in place, so the current row and the selection survive a rebuild.
    if (list->count() != n) {
        list->clear();
        for (const auto& line : lines)
            list->addItem(text(line));
        return;
    }
    for (int i = 0; i < n; ++i) {
        const QString line = text(lines[static_cast<std::size_t>(i)]);
        QListWidgetItem* item = list->item(i);
        if (item->text() != line)
            item->setText(line);
    }
}

ListOrder ScheduleEditor::orderOf(const QListWidget* list) const
{
    // Any list other than tagListe_ counts as sorted by motor.
    return list == tagListe_ ? ListOrder::ByDay : ListOrder::ByMotor;
}

// ---------------------------------------------------------------- start-up, refreshes

void ScheduleEditor::showMotorListFirst()
{
    MotorButtonClick();
}

void ScheduleEditor::startUpMask()
{
    takeMotorNames();
    wochentag_->setCurrentIndex(0);
    selectMotor(0);
    copyRaum_->setCurrentIndex(0);
    showMotorName(0);
    nummer_->setCurrentIndex(0);
    upDown_->setCurrentIndex(0);
    // Index 39, the fortieth duration item, is the start-up duration.
    dauer_->setCurrentIndex(39);
    setGroupItems(0, 0);
    funktion_->setCurrentIndex(0);
    schaltzeit_->setCurrentIndex(0);
}

void ScheduleEditor::refreshAfterLoad()
{
    takeMotorNames();
    rebuildLists();
    wochentag_->setCurrentIndex(0);
    selectMotor(0);
    showMotorName(0);
    nummer_->setCurrentIndex(0);
    // The cursor is set first, so Show then fills the mask, the rows and the timeline for Mo,
    // motor 1, number 1.
    CB_WochentagClick();
}

void ScheduleEditor::rebuildLists()
{
    const SettingsImage& model = context_.image();
    setListLines(tagListe_, schedule::listLines(model, ListOrder::ByDay));
    setListLines(motorListe_, schedule::listLines(model, ListOrder::ByMotor));
}

void ScheduleEditor::takeMotorNames()
{
    const auto& names = context_.image().MotorNamen;
    for (QComboBox* combo : {raum_, copyRaum_}) {
        // A count that does not match kMotors, as on the first call with an empty selector, means
        // a full refill. The previous index is put back afterwards; on the first call it stays -1.
        if (combo->count() != kMotors) {
            const int current = combo->currentIndex();
            combo->clear();
            for (const auto& name : names)
                combo->addItem(text(name));
            combo->setCurrentIndex(current);
            continue;
        }
        // When the count already matches, only changed texts are rewritten, which leaves the
        // current index alone.
        for (int m = 0; m < kMotors; ++m)
            if (combo->itemText(m) != text(names[m]))
                combo->setItemText(m, text(names[m]));
    }
    // Skipped while the user is typing, so the caret stays where they are writing.
    if (!typed_)
        raum_->lineEdit()->setCursorPosition(0);
}

void ScheduleEditor::clearForDownload()
{
    // -1 on every cursor selector makes record() find nothing and makes pickLine return early
    // until finishDownload sets the cursor again.
    for (QComboBox* c : {wochentag_, raum_, nummer_, upDown_, schaltzeit_, dauer_, gruppe_, funktion_})
        c->setCurrentIndex(-1);
    raum_->setEditText(QString());
    typed_ = false;
    for (QListWidget* list : {tagListe_, motorListe_}) {
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setText(QString());
        // Row 6 is the seventh line; the text goes there only when a list is that long.
        if (list->count() > 6)
            list->item(6)->setText(QString::fromLatin1(wire::kDownloadListText));
        list->setCurrentRow(-1);
        list->clearSelection();
    }
}

void ScheduleEditor::showDownloadStatus(const QString& what)
{
    // The status is turned into bytes, laid into the list line by wire::downloadListLine, and
    // turned back into text.
    const QString line = fromWindows1252(wire::downloadListLine(toWindows1252(what)));
    for (QListWidget* list : {tagListe_, motorListe_})
        if (list->count() > 6)
            list->item(6)->setText(line);
}

void ScheduleEditor::finishDownload()
{
    rebuildLists();
    wochentag_->setCurrentIndex(0);
    selectMotor(0);
    copyRaum_->setCurrentIndex(0);
    // Takes the name from raum_'s current text, which selectMotor just set, instead of going
    // through showMotorName.
    copyFrom_->setText(raum_->currentText());
    nummer_->setCurrentIndex(0);
}

// ---------------------------------------------------------------- operations

void ScheduleEditor::CB_WochentagClick()
{
    const Cursor c = cursor();
    const rec::Schaltzeit* r = record(c);
    if (!r)
        return;
    // A Gruppe no item stands for (from a file or the line) shows no item,
    // as a list pick does, rather than a group that would make the next
    // Store overwrite the other days.
    setGroupItems(c.day, schedule::groupItemOfGruppe(c.day, r->Gruppe));
    putValues(*r);
    tagListe_->setCurrentRow(schedule::lineOf(ListOrder::ByDay, c.day, c.motor));
    motorListe_->setCurrentRow(schedule::lineOf(ListOrder::ByMotor, c.day, c.motor));
    drawTimeline();
}

void ScheduleEditor::CB_SchaltzeitClick()
{
    const Cursor c = cursor();
    rec::Schaltzeit* r = record(c);
    if (!r)
        return;
    // A selector without a selection (a value no item matches) keeps the
    // record's own value instead of writing -1.
    auto shown = [](const QComboBox* combo, int32_t own) { return combo->currentIndex() >= 0 ? combo->currentIndex() : own; };
    const schedule::EntryValues values{shown(upDown_, r->Richtung), shown(schaltzeit_, r->Uhrzeit),
                                       shown(dauer_, r->Dauer), shown(funktion_, r->Funktion)};
    // The group goes as its raw item index, -1 included. Unlike the four values, it is not
    // replaced by a record value.
    schedule::storeEntry(context_.image().Schaltzeit, c.day, c.motor, c.number, gruppe_->currentIndex(), values);
    // The copy source label follows the motor just stored.
    showMotorName(c.motor);
    rebuildLists();
    drawTimeline();
}

void ScheduleEditor::CB_FunktionChange()
{
    if (rec::Schaltzeit* r = record(cursor()))
        r->Geaendert = 1;
}

void ScheduleEditor::DatenListe_TagMouseDown(int x)
{
    // Already in the list's own coordinates; the event filter maps the press from the viewport.
    mouseDownX_ = x;
}

void ScheduleEditor::DatenListe_TagClick(QListWidget* list)
{
    // The cells keep their place when the window grows, so the rule works
    // on the list's designed width rather than the stretched one.
    pickLine(list, schedule::numberAtX(mouseDownX_, kListWidth));
}

void ScheduleEditor::DatenListe_TagKeyMove(QListWidget* list)
{
    // Upwards a separator gives way to the line above it; a pick would put
    // the cursor back on the line below, where the key came from.
    const int row = list->currentRow();
    // The row is lower than before the key (an upward move) and it holds no position, i.e. it is a
    // separator line.
    if (row >= 0 && row < rowBeforeKey_ && !schedule::positionOfLine(orderOf(list), row)) {
        list->setCurrentRow(row - 1);
        return;
    }
    // The number is kept. max(0, …) turns a cleared number selector (-1) into the first number.
    pickLine(list, std::max(0, nummer_->currentIndex()));
}

void ScheduleEditor::pickLine(QListWidget* list, int number)
{
    // While a download has cleared the cursor the lines mean nothing.
    if (!list || wochentag_->currentIndex() < 0 || raum_->currentIndex() < 0)
        return;
    const ListOrder order = orderOf(list);
    // pickedLine may give another row than the one clicked. The list is moved to it so the
    // highlighted row matches what the mask shows.
    const int line = schedule::pickedLine(order, list->currentRow());
    if (line != list->currentRow())
        list->setCurrentRow(line);
    const auto pos = schedule::positionOfLine(order, line);
    if (!pos)
        return;
    // Day and motor are set before the number, so the record read below uses the new cursor.
    wochentag_->setCurrentIndex(pos->day);
    selectMotor(pos->motor);
    showMotorName(pos->motor);
    nummer_->setCurrentIndex(number);

    const rec::Schaltzeit* r = context_.image().switchingTime(pos->day, pos->motor, number);
    if (!r) {
        // The blank number names no record: show none rather than a
        // neighbour's values as if they were this one's.
        for (QComboBox* c : {upDown_, schaltzeit_, dauer_, gruppe_, funktion_})
            c->setCurrentIndex(-1);
    } else {
        putValues(*r);
        setGroupItems(pos->day, schedule::groupItemOfGruppe(pos->day, r->Gruppe));
    }
    drawTimeline();
}

void ScheduleEditor::TagButtonClick()
{
    motorListe_->hide();
    tagListe_->show();
}

void ScheduleEditor::MotorButtonClick()
{
    tagListe_->hide();
    motorListe_->show();
}

void ScheduleEditor::CB_RaumChange(int index)
{
    if (!validMotor(index))
        return;   // typing: no item chosen
    // The chosen index is kept because typing changes the text away from every item. A later
    // rename writes to this motor.
    motorToRename_ = index;
    typed_ = false;
    showMotorName(index);
}

void ScheduleEditor::renameTypedMotor()
{
    // Enter, leaving the selector or opening its list without typing first does nothing.
    if (!typed_)
        return;
    // Cleared before takeMotorNames, so that call puts the caret back at the start.
    typed_ = false;
    const int motor = motorToRename_;
    context_.image().MotorNamen[motor] = toWindows1252(raum_->currentText());
    takeMotorNames();
    selectMotor(motor);
    showMotorName(motor);
    rebuildLists();
    // Emitted last; the constructor's connection then runs takeMotorNames here once more, which
    // finds nothing left to change.
    emit context_.motorNamesChanged();
}

void ScheduleEditor::CB_Copy_RaumChange(int target)
{
    // The source is the motor in CB_Raum. When copyMotor reports false, the lists and timeline are
    // left unchanged.
    if (!schedule::copyMotor(context_.image().Schaltzeit, raum_->currentIndex(), target))
        return;
    rebuildLists();
    drawTimeline();
}

void ScheduleEditor::drawTimeline()
{
    const int day = wochentag_->currentIndex();
    const int motor = raum_->currentIndex();
    // Skipped while a download has cleared the day or the motor selector.
    if (!validDay(day) || !validMotor(motor))
        return;
    const SettingsImage& model = context_.image();
    // The bars come from the selected day's row for the motor, laid out on the timeline's width
    // from its left origin.
    timeline_->setBars(schedule::barRow(model.Schaltzeit[day][motor], schedule::kTimelineRowWidth,
                                        schedule::kTimelineX0),
                       timelineUpColour(), timelineDownColour());
    // Weekday and motor name are joined as bytes and converted once.
    tagUndMotor_->setText(text(items::weekdays()[day] + ", " + model.MotorNamen[motor]));
    // Emitted only when a timeline was actually drawn, not when the guard above returned.
    emit timelineDrawn();
}

}  // namespace lumivox
