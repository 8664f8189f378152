#pragma once
// The read-only fields that show live values; several pages carry the same
// groups, told apart by a suffix of their control names ("" here; the
// temperature and heating pages lay out their "2" and "3" groups in a row).

#include <QString>

class QGroupBox;
class QLineEdit;
class QWidget;

namespace lumivox {

// A live temperature group and its three fields, as built.
struct TemperatureFields {
    QGroupBox* group = nullptr;
    QLineEdit* minimum = nullptr;
    QLineEdit* current = nullptr;
    QLineEdit* maximum = nullptr;
};

// "Innentemperatur": IT_Aktuell<s>, IT_Min<s>, IT_Max<s> in the group
// GroupBoxInnentemperatur<s>, which the link shows or hides by the
// controller's features.
TemperatureFields makeIndoorTemperatureGroup(QWidget* parent, const QString& suffix);
// "Außentemperatur": AT_Aktuell<s>, AT_Min<s>, AT_Max<s>.
TemperatureFields makeOutdoorTemperatureGroup(QWidget* parent, const QString& suffix);

}  // namespace lumivox
