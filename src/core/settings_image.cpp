/*
 * Maintains the settings image. It handles default construction, the Geaendert flags that mark
 * records still to be sent, and bounds-checked access to switching times. It also converts group
 * masks between packed bits and 32 check boxes. The flag methods reach every automatic record
 * through forEachAutomaticArray and every switching time through the nested loops below.
 */
#include "core/settings_image.h"

namespace lumivox {

namespace {

template <typename Array>
void setFlags(Array& perProfileMotor, int32_t value)
{
    for (auto& profile : perProfileMotor)
        for (auto& record : profile)
            record.Geaendert = value;
}

void setScheduleFlags(WeekSchedule& week, int32_t value)
{
    for (auto& day : week)
        for (auto& motor : day)
            for (auto& entry : motor)
                entry.Geaendert = value;
}

}  // namespace

SettingsImage::SettingsImage()
{
    AlarmPattern.fill(1);   // stop
    // Default names are 1-based, "Motor 1" to "Motor 8".
    for (int m = 0; m < kMotors; ++m)
        MotorNamen[m] = "Motor " + std::to_string(m + 1);
}

void SettingsImage::initialise()
{
    *this = SettingsImage();   // the member defaults are the start-up defaults
}

void SettingsImage::markAllChanged()
{
    setScheduleFlags(Schaltzeit, 1);
    forEachAutomaticArray([](auto& array) { setFlags(array, 1); });
}

void SettingsImage::markAllSent()
{
    setScheduleFlags(Schaltzeit, 0);
    forEachAutomaticArray([](auto& array) { setFlags(array, 0); });
    // Must run after the line above, because forEachAutomaticArray includes the heating array and
    // has just cleared it.
    setFlags(HeizungsSteuerung, 1);
}

void SettingsImage::markAllChangedExceptHeating()
{
    // Heating flags are never cleared, so "all" and "all but heating" only
    // differ in whether heating is touched at all.
    setScheduleFlags(Schaltzeit, 1);
    forEachAutomaticArray([this](auto& array) {
        // The arrays have different types, so they are compared by address as void*; only the
        // heating array matches.
        if (static_cast<void*>(&array) != static_cast<void*>(&HeizungsSteuerung))
            setFlags(array, 1);
    });
}

void SettingsImage::clearSwitchingTimes()
{
    for (auto& day : Schaltzeit)
        for (auto& motor : day)
            for (auto& entry : motor)
                entry = rec::Schaltzeit{0, 0, 0, 1, 0, 0};
}

rec::Schaltzeit* SettingsImage::switchingTime(int day, int motor, int number)
{
    if (!validDay(day) || !validMotor(motor) || !validNumber(number))
        return nullptr;
    return &Schaltzeit[day][motor][number];
}

const rec::Schaltzeit* SettingsImage::switchingTime(int day, int motor, int number) const
{
    // Reuses the checked lookup; the pointer comes back as const, so nothing is written through
    // it.
    return const_cast<SettingsImage*>(this)->switchingTime(day, motor, number);
}

std::array<int32_t, 4> GroupMasksFromChecks(const std::array<bool, 32>& checks)
{
    std::array<int32_t, 4> masks{};
    for (int g = 0; g < 4; ++g)
        for (int k = 0; k < 8; ++k)
            if (checks[g * 8 + k])
                masks[g] |= 1 << k;
    return masks;
}

std::array<bool, 32> ChecksFromGroupMasks(const std::array<int32_t, 4>& masks)
{
    // Greedy from the top bit down, as the controller's tools always did: a
    // mask above 255 ticks the high boxes first instead of wrapping around.
    std::array<bool, 32> checks{};
    for (int g = 0; g < 4; ++g) {
        int64_t v = masks[g];
        for (int k = 7; k >= 1; --k) {
            // For example, mask 300 ticks the boxes for 128, 64, 32, 16, 8, 4 and 2, leaving 46,
            // which ticks box 0, so it packs back as 255. A negative mask ticks nothing.
            checks[g * 8 + k] = v >= (int64_t{1} << k);
            if (checks[g * 8 + k])
                v -= int64_t{1} << k;
        }
        checks[g * 8] = v >= 1;
    }
    return checks;
}

void normalizeGroupMasks(SettingsImage& image)
{
    auto& masks = image.GruppenZentralsteuerung.Gruppe;
    masks = GroupMasksFromChecks(ChecksFromGroupMasks(masks));
}

}  // namespace lumivox
