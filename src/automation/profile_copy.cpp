/*
 * Writes the Standard profile's per-motor records over the Alternativ profile's and flags each
 * copy changed.
 */
#include "automation/profile_copy.h"

namespace lumivox {

namespace {

template <typename Record>
void copyProfile(PerProfileMotor<Record>& records)
{
    for (int m = 0; m < kMotors; ++m) {
        records[1][m] = records[0][m];
        // The flag is set after the copy, because the assignment brings over profile 0's own flag.
        records[1][m].Geaendert = 1;
    }
}

}  // namespace

void copyStandardToAlternative(SettingsImage& s)
{
    copyProfile(s.Beschattung);
    copyProfile(s.DaemmerungMorgen);
    copyProfile(s.DaemmerungAbend);
    copyProfile(s.Wind);
    copyProfile(s.Regen);
    copyProfile(s.Reversierung);
    copyProfile(s.ProportionaleTemperatursteuerung);
    copyProfile(s.InnenTemperatursteuerung);
    copyProfile(s.AussenTemperatursteuerung);
}

}  // namespace lumivox
