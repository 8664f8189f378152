#pragma once
// The heating editor's week overview follows the editor and the switching times.

namespace lumivox {

class ListMaskEditor;
class WeekOverview;
struct SettingsImage;

// Every heating commit names the mask motor in the overview's caption and
// redraws it. The overview and the editor live as long as the page.
void connectWeekOverview(const SettingsImage& image, WeekOverview& overview, ListMaskEditor& heating);
// The overview anew from the switching times (after the day timeline was
// drawn, for one), for the heating editor's mask motor.
void redrawWeekOverview(const SettingsImage& image, WeekOverview& overview, const ListMaskEditor& heating);

}  // namespace lumivox
