#pragma once
// The heating editor's week overview follows the editor and the switching times.

namespace lumivox {

class TVirelta;
class ListMaskEditor;

// Every heating commit names the mask motor in the overview's caption and
// redraws it; so does every drawing of the day timeline.
void connectWeekOverview(TVirelta& window, ListMaskEditor& heating);

}  // namespace lumivox
