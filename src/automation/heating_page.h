#pragma once
// The heating editor's week overview follows the editor and the switching times.

class QWidget;

namespace lumivox {

class ListMaskEditor;
struct SettingsImage;

// Every heating commit on page names the mask motor in the overview's
// caption and redraws it.
void connectWeekOverview(const SettingsImage& image, QWidget* page, ListMaskEditor& heating);
// The overview on page anew from the switching times (after the day
// timeline was drawn, for one).
void redrawWeekOverview(const SettingsImage& image, QWidget* page);

}  // namespace lumivox
