/*
 * Turns logbook record frames into entries, and entries into list lines and file lines.
 * entryFromNumbers checks a frame's sum and builds an Entry; payloadOf builds the same numbers
 * back. listLine and fileLine both take the cause text from the cause table, with code 0 going by
 * the kind of switching time. Each row's flags blank out the motor name or the direction.
 * recordNumber, listLineOf and endLineAfter place the records of a read on the hundred-line pages
 * of the list.
 */
#include "protocol/logbook_lines.h"

#include <numeric>

namespace lumivox::logbook {

namespace {

// One row per cause code. The flags choose separately, for the list and for the file, whether a
// line shows the motor's name and direction.
struct Cause {
    const char* list;
    const char* file;    // nullptr: as in the list
    bool listName;       // the list shows the motor's name
    bool listDirection;  // the list shows the direction
    bool fileMotor;      // the file shows name and direction
};

// Codes 1 ... 23; code 0 takes its text from the kind of switching time.
constexpr Cause kCauses[] = {
    {"Beschattungs-Automatik", nullptr, true, true, true},
    {"D\xE4mmerungs-Automatik", nullptr, true, true, true},
    {"Einfahren bei Wind", nullptr, true, true, true},
    {"Manuelle Ausl\xF6sung des Motors an der Steuerung", nullptr, true, true, true},
    {"Abbruch durch Vorrang des Bedienschalters", nullptr, true, false, true},
    {"Einfahren bei Regen", nullptr, true, true, true},
    {"Innen-Temperatursteuerung", "Innentemperatur-Automatik", true, true, true},
    {"Alarm bzw. Zentralschalter ausgel\xF6st", "Alarmkontakt wurde ausgel\xF6st", false, false, false},
    {"Neustart nach Anlagen-Reset", nullptr, false, false, false},
    {"Au\xDF" "en-Temperatursteuerung", "Au\xDF" "entemperatur-Automatik", true, true, true},
    {"Durch Au\xDF" "en-Temper.-Strg ist Motor de-aktiviert", "Durch AT-Steuerung ist Motor de-aktiviert", true,
     true, true},
    {"Wegen Regen ist Motor de-aktiviert", nullptr, true, true, true},
    {"Wegen Wind ist Motor de-aktiviert", nullptr, true, true, true},
    {"Start der Proportionalen IT-Regelung", nullptr, true, true, true},
    {"Ende der Proportionalen IT-Regelung", nullptr, true, true, true},
    {"Proportionale IT-Regelung erreicht Max-Wert", nullptr, true, true, true},
    {"Re-Kallibrierung der Proportionalen IT-Regelung", nullptr, true, true, true},
    {"Umstellung MEZ -> MESZ, Astro-Zeiten angepasst", nullptr, false, false, true},
    {"Umstellung MESZ -> MEZ, Astro-Zeiten angepasst", nullptr, false, false, true},
    {"Alarm bzw. Zentralschalter aufgehoben", nullptr, false, false, true},
    {"Tast-Automatik ausgel\xF6st", nullptr, true, true, true},
    {"Gruppen-Zentralsteuerung ausgel\xF6st", nullptr, true, true, true},
    {"Luftfeuchtigkeits-Steuerung", nullptr, true, true, true},
};
// One more than the rows, so codes 1 ... 23 pass causeRow's test and 24 does not.
constexpr int kCauseCount = static_cast<int>(std::size(kCauses)) + 1;

// Cause 0 by the kind of switching time: list text, file text.
constexpr const char* kSwitchingTimes[3][2] = {
    {"Fest programmierte Schaltzeit", "Fest programmierte Schaltzeit"},
    {"Programmierte Schaltzeit mit Solarfunktion", "Programmierte Schaltzeit mit Astrofunktion"},
    {"Programmierte Schaltzeit mit Zufallsfunktion", "Programmierte Schaltzeit mit Zufallsfunktion"},
};

constexpr const char* kNoEntries = "   Keine Logbucheintr\xE4ge gespeichert";
// Twelve blanks, the width of the name column in the list.
const std::string kNoName(12, ' ');

// Causes without a row show everything, as the regular runs do.
const Cause* causeRow(int32_t cause)
{
    // Code 0, negative codes and codes past the table give nullptr; callers then show both name
    // and direction.
    return cause >= 1 && cause < kCauseCount ? &kCauses[cause - 1] : nullptr;
}

std::string twoDigits(int32_t n)
{
    // Only 0 ... 9 get a leading zero. Negative and three-digit numbers print as they are.
    return n >= 0 && n < 10 ? "0" + std::to_string(n) : std::to_string(n);
}

// A name may come from the line or a hand-edited file: a control character
// would break the list line or the file's line, a ";" the file's columns.
std::string motorName(const MotorNames& names, int32_t motor)
{
    // A motor outside 1 ... kMotors gets the blank name, not an index outside names.
    if (motor < 1 || motor > kMotors)
        return kNoName;
    std::string name = names[static_cast<std::size_t>(motor - 1)];
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == ';')
            c = ' ';
    return name;
}

// between separates date from time: three blanks in the list, ";" in the file. Day 5, month 3,
// 7:09 gives "05.03.   07:09".
std::string dateAndTime(const Entry& e, const char* between)
{
    return twoDigits(e.day) + "." + twoDigits(e.month) + "." + between + twoDigits(e.hour) + ":" + twoDigits(e.minute);
}

bool noEntries(const Entry& e)
{
    // Day and month both 0 mark the record that says the logbook is empty.
    return e.day == 0 && e.month == 0;
}

}  // namespace

std::optional<Entry> entryFromNumbers(const PayloadNumbers& n)
{
    // Summed wide: numbers from the line may be anything a 32-bit slot holds.
    const long long sum = std::accumulate(n.begin(), n.begin() + 9, 0LL);
    if (sum != n[9])
        return std::nullopt;
    return Entry{n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7], n[8]};
}

std::string payloadOf(const Entry& e)
{
    const int32_t fields[] = {e.number, e.motor, e.direction, e.day, e.month, e.cause, e.hour, e.minute, e.kind};
    std::string payload;
    long long sum = 0;
    for (int32_t f : fields) {
        payload += std::to_string(f) + ",";
        sum += f;
    }
    // Ten comma-terminated numbers, the last one the sum of the nine fields. This is the same
    // check that entryFromNumbers applies.
    return payload + std::to_string(sum) + ",";
}

std::string causeText(int32_t cause, int32_t kind, Target target)
{
    const int column = target == Target::List ? 0 : 1;
    // With code 0, a kind outside 0 ... 2 falls through to causeRow(0), which is nullptr, and so
    // reads "Unbekannte Ursache 0".
    if (cause == 0 && kind >= 0 && kind <= 2)
        return kSwitchingTimes[kind][column];
    if (const Cause* row = causeRow(cause))
        return target == Target::File && row->file ? row->file : row->list;
    return "Unbekannte Ursache " + std::to_string(cause);
}

long long displayNumber(int32_t logCount, int32_t entryNumber)
{
    // Done in long long so the difference cannot overflow. With count 250, entry 250 shows as 1
    // and entry 1 shows as 250.
    return static_cast<long long>(logCount) - entryNumber + 1;
}

int32_t recordNumber(const Entry& entry, int32_t& lastEntry)
{
    // The end frame stands for the number after the last entry, held at INT32_MAX. It leaves
    // lastEntry unchanged.
    if (entry.isEnd())
        return lastEntry < INT32_MAX ? lastEntry + 1 : lastEntry;
    lastEntry = entry.number;
    return entry.number;
}

std::string listLine(const Entry& e, long long d, const MotorNames& names)
{
    if (noEntries(e))
        return kNoEntries;
    const Cause* row = causeRow(e.cause);
    // Right-aligns numbers up to three digits in five characters; with the two blanks after them,
    // the name starts at column 7. Four-digit numbers get no leading blanks.
    const int blanks = d < 10 ? 4 : d < 100 ? 3 : d < 1000 ? 2 : 0;
    std::string line(static_cast<std::size_t>(blanks), ' ');
    line += std::to_string(d) + "  ";
    // Padding with twelve blanks and then cutting to 12 pads a short name and cuts a long one.
    // With the blank after it, the date starts at column 20.
    std::string name = row && !row->listName ? kNoName : motorName(names, e.motor) + kNoName;
    name.resize(12);
    line += name + " ";
    // "dd.mm." plus three blanks puts the time at column 29. The time's five characters plus four
    // blanks put the direction at column 38.
    line += dateAndTime(e, "   ") + "    ";
    if (row && !row->listDirection)
        line += "      ";
    else
        line += e.direction != 0 ? "^     " : "v     ";
    return line + causeText(e.cause, e.kind, Target::List);
}

const std::string& fileHeader()
{
    static const std::string header = "Nr;Motor/Raum;Datum;Uhrzeit;Richtung;Ausgel\xF6st durch";
    return header;
}

std::string fileLine(const Entry& e, long long d, const MotorNames& names)
{
    const Cause* row = causeRow(e.cause);
    // A code without a row shows name and direction, as regular runs do.
    const bool motor = !row || row->fileMotor;
    std::string line = std::to_string(d) + ";";
    line += (motor ? motorName(names, e.motor) : kNoName) + ";";
    line += dateAndTime(e, ";") + ";";
    line += !motor ? " " : e.direction != 0 ? "^" : "v";
    line += ";";
    // The empty-logbook record still gets its number, name and zero date columns; only its cause
    // column carries the no-entries text.
    return line + (noEntries(e) ? std::string(kNoEntries) : causeText(e.cause, e.kind, Target::File));
}

std::optional<int> listLineOf(int32_t entryNumber)
{
    if (entryNumber < 1)
        return std::nullopt;
    return (entryNumber - 1) % kEntriesPerList;
}

int endLineAfter(int32_t lastLogEntry)
{
    if (lastLogEntry < 1)
        return 0;
    return (lastLogEntry - 1) % kEntriesPerList + 1;
}

}  // namespace lumivox::logbook
