#pragma once
// "Jetzt kopieren": the Standard profile onto the Alternativ profile.

#include "core/settings_image.h"

namespace lumivox {

// Copies shading, both twilights, wind, rain, reversing and the three
// temperature controls of every motor from profile 0 to profile 1; heating,
// humidity and push-button keep their alternative values. Every record
// written is flagged changed, so the next upload sends what the window shows.
void copyStandardToAlternative(SettingsImage& image);

}  // namespace lumivox
