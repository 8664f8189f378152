/*
 * Adds live read-outs to pages the window already has: an indoor and an outdoor temperature group
 * on two pages, and a read-only alarm status field on the "Parameter" page. Each addition goes
 * into a column that rightColumn places at the page's right, fitting whatever layout the page
 * already has. Each adder returns early when its page is missing or when control already finds the
 * field it would create, so a second call to buildLiveFields adds nothing.
 */
#include "link/live_pages.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "window/live_fields.h"
#include "window/main_window.h"
#include "window/widgets.h"

namespace lumivox {

namespace {

// A column at the right side of a page, beside whatever the page's editors
// put on its left.
QVBoxLayout* rightColumn(QWidget* page)
{
    auto* column = new QWidget(page);
    // The column's name is the page's name plus "_Live", so each page's column has its own name.
    column->setObjectName(page->objectName() + QStringLiteral("_Live"));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    // A box layout takes the column as its last item, with no stretch and held at the right top;
    // any other layout just appends it.
    if (auto* box = qobject_cast<QBoxLayout*>(page->layout())) {
        box->addWidget(column, 0, Qt::AlignRight | Qt::AlignTop);
    } else if (page->layout()) {
        page->layout()->addWidget(column);
    } else {
        // With no layout yet, a horizontal one is made whose leading stretch pushes the column to
        // the right edge.
        auto* pageLayout = new QHBoxLayout(page);
        pageLayout->addStretch(1);
        pageLayout->addWidget(column, 0, Qt::AlignTop);
    }
    return layout;
}

void addTemperatureGroups(TVirelta& window, const QString& pageName, const QString& suffix)
{
    QWidget* page = window.page(pageName);
    // The indoor field's name with the same suffix marks the groups as already built for this
    // page.
    if (!page || control(&window, QStringLiteral("IT_Aktuell") + suffix))
        return;
    QVBoxLayout* column = rightColumn(page);
    column->addWidget(makeIndoorTemperatureGroup(page, suffix));
    column->addWidget(makeOutdoorTemperatureGroup(page, suffix));
    // The closing stretch keeps the groups at the top of the column instead of spreading them over
    // its height.
    column->addStretch(1);
}

void addAlarmStatus(TVirelta& window)
{
    QWidget* page = window.page(QStringLiteral("Parameter"));
    if (!page || control(&window, QStringLiteral("AlarmStatus")))
        return;
    auto* group = new QGroupBox(QStringLiteral("Alarm"), page);
    group->setObjectName(QStringLiteral("GroupBox_AlarmStatus"));
    auto* row = new QHBoxLayout(group);
    auto* label = new QLabel(QStringLiteral("Status"), group);
    label->setObjectName(QStringLiteral("Label31"));
    auto* status = new QLineEdit(QStringLiteral("Kein Alarm"), group);
    // This name is what the guard above looks for, so a second call finds it and adds no second
    // group.
    status->setObjectName(QStringLiteral("AlarmStatus"));
    status->setReadOnly(true);
    status->setFocusPolicy(Qt::NoFocus);
    status->setMaximumWidth(110);
    row->addWidget(label);
    row->addWidget(status);
    QVBoxLayout* column = rightColumn(page);
    column->addWidget(group);
    column->addStretch(1);
}

}  // namespace

void buildLiveFields(TVirelta& window)
{
    // The suffixes keep the fields of the two pages apart by name, and each guard checks its own
    // suffix.
    addTemperatureGroups(window, QStringLiteral("Wintergarten_Maske"), QStringLiteral("2"));
    addTemperatureGroups(window, QStringLiteral("Heizung_Maske"), QStringLiteral("3"));
    addAlarmStatus(window);
}

}  // namespace lumivox
