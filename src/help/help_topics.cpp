/*
 * Holds the fixed table of help topics and finds a topic by the objectName of its button.
 */
#include "help/help_topics.h"

namespace lumivox {

namespace {

// Coordinates are in the window's client area, and HelpPanel cuts any row that does not fit the
// window. Titles must match the help file's headings exactly, because scrolling finds them
// case-sensitively.
constexpr HelpTopic kTopics[] = {
    {"Help_FS", "[Programmierung fester Schaltzeiten]", 352, 0, 441, 505},
    {"Help_SchZeitCopy", "[Schaltzeiten kopieren]", 260, 220, 490, 240},
    {"Help_Port", "[Port-Auswahl]", 260, 220, 490, 240},
    {"Help_Datenaustausch", "[Datenaustausch]", 355, 160, 440, 310},
    {"Help_Sicherung", "[Sicherung auf Datenträger]", 355, 160, 400, 140},
    {"Help_BA", "[Beschattungs-Automatik]", 352, 0, 441, 505},
    {"Help_DM", "[Dämmerungsautomatik Morgen]", 352, 0, 441, 505},
    {"Help_DA", "[Dämmerungsautomatik Abend]", 352, 0, 441, 505},
    {"Help_EW", "[Einfahren bei Wind]", 352, 0, 441, 505},
    {"Help_ER", "[Einfahren bei Regen]", 352, 0, 441, 505},
    {"Help_Feuchte", "[Luftfeuchtigkeits-Steuerung]", 352, 0, 441, 505},
    {"Help_PT", "[Proportionale Temperatursteuerung]", 352, 0, 441, 505},
    {"Help_IT", "[Innen-Temperatursteuerung]", 352, 0, 441, 505},
    {"Help_AT", "[Außen-Temperatursteuerung]", 352, 0, 441, 505},
    {"Help_Heiz", "[Heizungs-Steuerung]", 352, 0, 441, 505},
    {"Help_HandStrg", "[Hand-Steuerung]", 20, 220, 760, 285},
    {"Help_TA", "[Tast-Automatik]", 352, 0, 441, 505},
    {"Help_Reversier", "[Reversier-Automatik]", 352, 0, 441, 505},
    {"Help_Logbuch", "[Logbuch]", 352, 0, 441, 480},
    {"Help_Alarm", "[Alarm Setup]", 20, 182, 760, 333},
    {"Help_ZufallSpanne", "[Zufalls-Steuerung]", 352, 190, 441, 90},
    {"Help_SensorTypen", "[Sensor-Typen]", 352, 190, 441, 270},
    {"Help_Wintergarten", "[Wintergarten-Steuerungen]", 352, 0, 441, 505},
    {"Help_GZS", "[Gruppen-Zentralsteuerung]", 200, 6, 580, 275},
    {"Help_Messwerte", "[Messwerte]", 10, 10, 520, 420},
};

}  // namespace

std::span<const HelpTopic> helpTopics()
{
    // The array converts to a span over its static storage, valid for the whole run.
    return kTopics;
}

const HelpTopic* helpTopicFor(std::string_view button)
{
    // A linear search in table order: the first row whose button name matches exactly, case
    // included, is returned as a pointer into the static table.
    for (const HelpTopic& topic : kTopics)
        if (button == topic.button)
            return &topic;
    return nullptr;
}

}  // namespace lumivox
