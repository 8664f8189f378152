/*
 * Builds the pieces the automation pages share, all placed by absolute geometry, each widget
 * created with a parent that owns it. Pages call these helpers to find an editor by its
 * description, hand temperature fields to the face's live values, and add a hidden profile label,
 * compact or row-style temperature groups, help buttons and three-row arrow lists with a name
 * label under them. LiveColumn keeps a running y that every add advances, so captions and fields
 * stack in the order they are added.
 */
#include "automation/page_parts.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>
#include <algorithm>

#include "automation/automation_face.h"
#include "automation/list_mask_editor.h"
#include "widgets/widgets.h"

namespace lumivox {

// Matches by address, not by content: only an editor built from this very description object is
// found, so a copy of the description matches nothing. The caller must pass a description that one
// of the editors was built from.
const ListMaskEditor& editorOf(std::span<ListMaskEditor* const> editors, const EditorDescription& description)
{
    const auto found = std::find_if(editors.begin(), editors.end(),
                                    [&](const ListMaskEditor* e) { return &e->description() == &description; });
    Q_ASSERT(found != editors.end());
    return **found;
}

void addTemperatureFields(AutomationFace& face, const TemperatureFields& indoor, const TemperatureFields& outdoor)
{
    face.fields(LiveValue::IndoorCurrent) << indoor.current;
    face.fields(LiveValue::IndoorMin) << indoor.minimum;
    face.fields(LiveValue::IndoorMax) << indoor.maximum;
    face.fields(LiveValue::OutdoorCurrent) << outdoor.current;
    face.fields(LiveValue::OutdoorMin) << outdoor.minimum;
    face.fields(LiveValue::OutdoorMax) << outdoor.maximum;
}

QLabel* profileLabel(QWidget* page, const char* name, Box at)
{
    // The label is created hidden, so it appears only when something else shows it.
    auto* label = new QLabel(QStringLiteral("Alternatives Profil ist aktiv"), page);
    label->setObjectName(QString::fromLatin1(name));
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(at.x, at.y, at.w, at.h);
    label->hide();
    return label;
}

void compactLiveGroup(QGroupBox* group, Box at)
{
    // qobject_cast yields null when the group has no layout or a different kind, and then only the
    // geometry below is applied.
    if (auto* form = qobject_cast<QFormLayout*>(group->layout())) {
        form->setContentsMargins(6, 2, 6, 4);
        form->setVerticalSpacing(2);
    }
    group->setGeometry(at.x, at.y, at.w, at.h);
}

TemperatureFields temperatureRowGroup(QWidget* page, const QString& caption, TemperatureRowNames names, Box at)
{
    TemperatureFields built;
    auto* group = new QGroupBox(caption, page);
    built.group = group;
    group->setObjectName(QString::fromLatin1(names.group));
    group->setGeometry(at.x, at.y, at.w, at.h);
    struct Column {
        const char* name;
        const char* title;
        const char* hint;
    };
    const Column columns[] = {
        {names.minimum, "Min", "Min-Wert der letzten 24 Stunden"},
        {names.current, "Aktuell", nullptr},
        {names.maximum, "Max", "Max-Wert der letzten 24 Stunden"},
    };
    // Pointers into built, in the same order as columns, so the loop fills minimum, current and
    // maximum in turn.
    QLineEdit** builtFields[] = {&built.minimum, &built.current, &built.maximum};
    // 16 is 6 px of margin on each side plus two 2-px gaps. For at.w = 150: width = 44, the
    // columns start at 6, 52 and 98, and the last ends at 142.
    const int width = (at.w - 16) / 3;
    QFont small = group->font();
    small.setPixelSize(9);
    for (int i = 0; i < 3; ++i) {
        const int x = 6 + i * (width + 2);
        auto* title = new QLabel(QString::fromLatin1(columns[i].title), group);
        title->setFont(small);
        title->setAlignment(Qt::AlignCenter);
        title->setGeometry(x, 16, width, 12);
        auto* field = new QLineEdit(group);
        field->setObjectName(QString::fromLatin1(columns[i].name));
        field->setReadOnly(true);
        field->setFocusPolicy(Qt::NoFocus);
        field->setAlignment(Qt::AlignCenter);
        field->setGeometry(x, 29, width, 20);
        // Only the minimum and maximum columns carry a hint; the current column has none.
        if (columns[i].hint)
            field->setToolTip(QString::fromUtf8(columns[i].hint));
        *builtFields[i] = field;
    }
    return built;
}

QToolButton* helpButton(QWidget* parent, const QString& name)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(QStringLiteral("?"));
    button->setToolTip(QStringLiteral("Hilfe"));
    button->setStyleSheet(QStringLiteral("QToolButton { color: #FF00FF; font-weight: bold; }"));
    makeHelpButton(button);
    return button;
}

ArrowList arrowListBox(QWidget* parent, const QString& name, int x, int y, int labelWidth)
{
    // Each row is 17 px high, so the list is 51 px plus both frames. That shows all three rows
    // exactly, which is why both scroll bars can be switched off.
    constexpr int kWidth = 44, kRow = 17;
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    list->addItems(arrowItemsUpStopDown());
    QFont arrows = list->font();
    arrows.setPixelSize(13);
    arrows.setBold(true);
    list->setFont(arrows);
    for (int i = 0; i < list->count(); ++i) {
        list->item(i)->setTextAlignment(Qt::AlignCenter);
        list->item(i)->setSizeHint(QSize(kWidth - 4, kRow));
    }
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->viewport()->setCursor(Qt::PointingHandCursor);
    list->setGeometry(x, y, kWidth, 3 * kRow + 2 * list->frameWidth());
    // Row 1 is the middle item, stop.
    list->setCurrentRow(1);
    // A motor name wider than its column ends in "…" instead of running
    // into its neighbours.
    auto* label = new ElidedLabel(parent);
    label->setObjectName(name + QStringLiteral("_Label"));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The label is centred on the 44-px list. For labelWidth 104 it starts 30 px left of the list,
    // so it may reach over neighbouring columns. It sits 3 px below the list and is 14 px high.
    label->setGeometry(x + (kWidth - labelWidth) / 2, list->geometry().bottom() + 3, labelWidth, 14);
    return {list, label};
}

LiveColumn::LiveColumn(QWidget* page, Box at) : page_(page), at_(at), y_(at.y) {}

void LiveColumn::caption(const char* text)
{
    auto* label = new QLabel(QString::fromUtf8(text), page_);
    label->setWordWrap(true);
    // heightForWidth returns a value of 0 or less when the widget cannot give one, and then the
    // size hint's height is used.
    const int height = label->heightForWidth(at_.w);
    add(label, height > 0 ? height : label->sizeHint().height());
}

QLineEdit* LiveColumn::field(const char* name)
{
    auto* field = new QLineEdit(page_);
    field->setObjectName(QString::fromLatin1(name));
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::NoFocus);
    field->setAlignment(Qt::AlignCenter);
    // A field is 22 px high, and add leaves a 2-px gap; the extra 6 px gives each field an 8-px
    // gap to the next item.
    add(field, 22);
    y_ += 6;
    return field;
}

void LiveColumn::add(QWidget* widget, int height)
{
    widget->setGeometry(at_.x, y_, at_.w, height);
    // Every widget spans the column's width and leaves a 2-px gap below itself.
    y_ += height + 2;
}

}  // namespace lumivox
