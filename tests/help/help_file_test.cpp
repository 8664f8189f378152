// The help file the program ships: every section a button asks for stands in
// it once, spelled exactly, before the end marker.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/record_words.h"
#include "help/help_topics.h"
#include "protocol/settings_wire.h"

using namespace lumivox;

namespace {

std::string readFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::size_t occurrences(const std::string& text, std::string_view word)
{
    std::size_t count = 0;
    for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++count;
    return count;
}

// The text a reader sees from title up to the next section, markup
// removed and line breaks joined, so "PC --&gt;" and a caption broken over
// two lines are found as shown.
std::string sectionText(const std::string& file, std::string_view title)
{
    const std::size_t from = file.find(title);
    if (from == std::string::npos)
        return {};
    const std::size_t to = std::min(file.find("<h3>", from), file.find(kHelpEndMarker, from));
    std::string text = std::regex_replace(file.substr(from, to - from), std::regex("<[^>]*>"), " ");
    for (const auto& [entity, character] : {std::pair{"&gt;", ">"}, {"&lt;", "<"}, {"&amp;", "&"}})
        for (auto at = text.find(entity); at != std::string::npos; at = text.find(entity, at))
            text.replace(at, std::string_view(entity).size(), character);
    return std::regex_replace(text, std::regex("\\s+"), " ");
}

}  // namespace

TEST(ShippedHelpFile, HasEveryTitleOnceBeforeTheEndMarker)
{
    const std::string text = readFile(LUMIVOX_BUILT_HELP_FILE);
    ASSERT_FALSE(text.empty()) << LUMIVOX_BUILT_HELP_FILE;
    ASSERT_EQ(occurrences(text, kHelpEndMarker), 1u);
    const std::size_t end = text.find(kHelpEndMarker);
    for (const HelpTopic& topic : helpTopics()) {
        SCOPED_TRACE(topic.title);
        EXPECT_EQ(occurrences(text, topic.title), 1u);
        EXPECT_LT(text.find(topic.title), end);
    }
}

TEST(HelpTopics, ButtonsAndTitlesAreUnique)
{
    std::set<std::string> buttons;
    std::set<std::string> titles;
    for (const HelpTopic& topic : helpTopics()) {
        EXPECT_TRUE(buttons.insert(topic.button).second) << topic.button;
        EXPECT_TRUE(titles.insert(topic.title).second) << topic.title;
        EXPECT_EQ(helpTopicFor(topic.button), &topic);
    }
    EXPECT_EQ(helpTopicFor("Help_Unknown"), nullptr);
}

// Each section names what the installer sees on the window, in the window's
// own spelling: the captions beside its "?" button and the texts it explains.
TEST(ShippedHelpFile, SectionsUseTheWindowsCaptions)
{
    const std::string file = readFile(LUMIVOX_BUILT_HELP_FILE);
    struct Row {
        const char* title;
        std::vector<const char*> captions;
    };
    const Row rows[] = {
        {"[Programmierung fester Schaltzeiten]",
         {"Motor- bzw. Raumname", "Schaltzeit-Nr.", "Auf/Ab", "Schaltdauer", "„Dau“", "Mo - Fr", "Sa - So", "Mo - So",
          "Astro", "Zufall", "12 Zeichen"}},
        {"[Schaltzeiten kopieren]", {"von:", "nach:", "Schaltzeiten anzeigen und ändern", "PC --> Steuerung"}},
        // COM numbers and the port file differ between the systems: both are named.
        {"[Port-Auswahl]",
         {"Windows:", "Geräte-Manager", "„Anschlüsse (COM & LPT)“", "%LOCALAPPDATA%\\Lumivox\\Lumivox.ini", "Linux:",
          "/dev/ttyUSB", "„Lumivox.ini“ im Arbeitsverzeichnis", "Gerät eingeben…", "„Netzwerk…“"}},
        // Both address forms, what each needs of the server, how fast it sends, and how to reach one safely.
        {"[Netzwerk]",
         {"„Netzwerk…“", "ser2net", "RS-232/Ethernet", "tcp://HOST:PORT", "rfc2217://HOST:PORT", "9600 8N1",
          "RFC 2217", "Lumivox.ini", "lauscht an keinem Port", "VPN", "ssh -L 4001:servername:4001 user@gateway",
          "rfc2217://localhost:4001", "nie zum Internet", "weder Passwort noch Verschlüsselung",
          "Nur ein Benutzer zur selben Zeit", "lumivox-cli status --port tcp://", "lumivox --port ADRESSE",
          "chardelay: false"}},
        {"[Datenaustausch]",
         {"Steuerung --> PC", "PC --> Steuerung", "Was wird gesendet?", "Abbrechen", "Esc", "Zeitüberschreitung",
          "Übertragung abgebrochen", "01.01.00", "DCF-77 Empfangs-Indikator", "Antennenausrichtung"}},
        {"[Sicherung auf Datenträger]", {"Speichern auf File", "Lesen von File", "Wochenplan drucken…", ".vsz"}},
        {"[Statuszeile]",
         {"Keine Verbindung", "Zeitüberschreitung", "Übertragung abgebrochen", "LoBuFe", "Fehler RS232", "Fehler Raumnamen",
          "Fehler Alarm-Setup", "Fehler Gruppenzentralsteuerung", "01.01.00", "Sonne:", "Wind:", "AT:", "IT:", "RxD:",
          "TxD:"}},
        {"[Beschattungs-Automatik]",
         {"EIN / AUS", "ab T/°C", "Grenz-Lux-Wert", "Lux mittel", "Lux aktuell", "Aktivierungszeit",
          "Beschattungs-Hysterese"}},
        {"[Dämmerungsautomatik Morgen]", {"Grenz-Lux-Wert", "Aktivierungszeit"}},
        {"[Dämmerungsautomatik Abend]", {"Grenz-Lux-Wert", "Aktivierungszeit"}},
        {"[Einfahren bei Wind]",
         {"Einfahren bei Regen", "Windwiderstandsklasse 1", "28 km/h (≈ Bft 4", "38 km/h (≈ Bft 5", "49 km/h (≈ Bft 6"}},
        {"[Einfahren bei Regen]", {"Einfahren bei Wind", "Wassersack", "zum Trocknen"}},
        {"[Außen-Temperatursteuerung]", {"Auf, Ab, deaktiv"}},
        {"[Heizungs-Steuerung]",
         {"Tag / Nacht", "Betriebsart", "Heizbetrieb", "Kühlbetrieb", "Tag-Temperatur", "Nacht-Temperatur",
          "Schalt-Hysterese Heizung", "Schütz"}},
        {"[Messwerte]",
         {"Messwerte…", "Zeitraum:", "Schwellen von:", "Als CSV speichern…", "Als Bild speichern…", "Helligkeit aktuell",
          "Helligkeit mittel", "Wind", "Außentemperatur", "Innentemperatur", "Relative Feuchte", "Regen", "Alarm",
          "-mal überschritten", "Lücke", "PNG", "PDF",
          "lumivox-cli record --port GERÄT|COMn --out DATEI.csv [--seconds N]",
          "lumivox-cli chart QUELLE.csv ZIEL.pdf|ZIEL.png [--from ZEIT] [--to ZEIT] [--settings DATEI.vsz [--motor N]]"}},
        {"[Hand-Steuerung]", {"verlassen"}},
        {"[Logbuch]", {"Logbuch lesen", "Ab Anfang", "Save to Disk", "Logbuch löschen", "Einfahren bei Wind"}},
        {"[Alarm Setup]", {"Kein Alarm", "Alarm ausgelöst", "Fluchtweg"}},
        {"[Zufalls-Steuerung]", {"Zufalls-Zeitspanne", "Zufall"}},
        {"[Sensor-Typen]", {"Offset Außentemperatur", "Offset Innentemperatur", "Beschattungs-Hysterese"}},
        {"[Wintergarten-Steuerungen]",
         {"Aktives Profil", "Standard", "Alternativ", "Alternatives Profil ist aktiv", "Jetzt kopieren",
          "Schalt-Hysterese Heizung", "„Heizung“", "„Hand-, Tast-, Reversier-Autom.“"}},
        {"[Gruppen-Zentralsteuerung]", {"PC --> Steuerung"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.title);
        const std::string text = sectionText(file, row.title);
        ASSERT_FALSE(text.empty());
        for (const char* caption : row.captions)
            EXPECT_NE(text.find(caption), std::string::npos) << caption;
    }
    // Every failure text a download can show in the status bar is explained.
    const std::string status = sectionText(file, "[Statuszeile]");
    for (const wire::AutomaticCodec& codec : wire::automaticCodecs())
        EXPECT_NE(status.find(words::utf8(codec.failure)), std::string::npos) << words::utf8(codec.failure);
}

// Prose names a page without its caption's leading blank and writes the
// captions that break over two lines as one word.
TEST(ShippedHelpFile, ProseAvoidsCopiedCaptionQuirks)
{
    const std::string file = readFile(LUMIVOX_BUILT_HELP_FILE);
    for (const char* wrong : {"„ Parameter“", "Schalt-Zeit-Nr.", "Schalt-dauer", "Auf-Ab", "alle Werktage",
                              "geeichtes Thermometer", "Dauerlauf"})
        EXPECT_EQ(file.find(wrong), std::string::npos) << wrong;
}
