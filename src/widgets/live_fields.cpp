/*
 * Builds the read-only temperature groups. Each is a QGroupBox holding a form of three
 * right-aligned, unfocusable fields: the current value and the minimum and maximum over 24 hours.
 * The two public makers differ only in caption and name prefix. Both append the caller's suffix to
 * every object name, so several pages can carry the same group and each field can still be found
 * by name.
 */
#include "widgets/live_fields.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>

namespace lumivox {

namespace {

// Read-only and without focus, so tabbing skips it; at most 70 pixels wide.
QLineEdit* readOnlyField(const QString& name, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::NoFocus);
    field->setMaximumWidth(70);
    field->setAlignment(Qt::AlignRight);
    return field;
}

TemperatureFields temperatureGroup(QWidget* parent, const QString& caption, const QString& groupName,
                                   const QString& current, const QString& minimum, const QString& maximum)
{
    TemperatureFields built;
    built.group = new QGroupBox(caption, parent);
    built.group->setObjectName(groupName);
    built.current = readOnlyField(current, built.group);
    built.minimum = readOnlyField(minimum, built.group);
    built.maximum = readOnlyField(maximum, built.group);
    // The form on the group adopts the fields. Rows run current, minimum, maximum, whatever the
    // order of the struct's members.
    auto* form = new QFormLayout(built.group);
    form->addRow(QStringLiteral("Aktuell:"), built.current);
    form->addRow(QStringLiteral("Min. (24h):"), built.minimum);
    form->addRow(QStringLiteral("Max. (24h):"), built.maximum);
    return built;
}

}  // namespace

TemperatureFields makeIndoorTemperatureGroup(QWidget* parent, const QString& s)
{
    // With suffix "2" the names become GroupBoxInnentemperatur2, IT_Aktuell2, IT_Min2 and IT_Max2.
    return temperatureGroup(parent, QStringLiteral("Innentemperatur"), QStringLiteral("GroupBoxInnentemperatur") + s,
                            QStringLiteral("IT_Aktuell") + s, QStringLiteral("IT_Min") + s,
                            QStringLiteral("IT_Max") + s);
}

TemperatureFields makeOutdoorTemperatureGroup(QWidget* parent, const QString& s)
{
    // The group's object name spells Aussentemperatur with "ss", while the caption uses "ß".
    return temperatureGroup(parent, QStringLiteral("Außentemperatur"), QStringLiteral("GroupBoxAussentemperatur") + s,
                            QStringLiteral("AT_Aktuell") + s, QStringLiteral("AT_Min") + s,
                            QStringLiteral("AT_Max") + s);
}

}  // namespace lumivox
