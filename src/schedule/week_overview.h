#pragma once
// "Wochenübersicht Tag-/ Nacht-Temperatur" on the page "Heizung": the
// switching times of one motor, Monday to Sunday, as seven bar rows drawn
// like the day timeline, here showing day (up) and night (down) temperature.

#include <QColor>
#include <QGroupBox>
#include <array>

#include "core/settings_image.h"

namespace lumivox {

class BarStrip;

// Up bars: red while heating, aqua while cooling; down bars: the colour of
// an active window caption.
QColor weekUpColour(bool cooling);
QColor weekDownColour();

class WeekOverview : public QGroupBox {
    Q_OBJECT
public:
    static constexpr int kWidth = 649;
    static constexpr int kHeight = 257;

    explicit WeekOverview(QWidget* parent = nullptr);

    // Draws every day of motor; out-of-range motors draw nothing.
    void draw(const WeekSchedule& week, int motor, bool cooling);
    BarStrip* day(int d) const { return days_[static_cast<std::size_t>(d)]; }

private:
    std::array<BarStrip*, kDays> days_{};
};

}  // namespace lumivox
