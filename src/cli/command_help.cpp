// What each command's --help says, and its line in the program's list.
#include <QStringList>
#include <algorithm>
#include <vector>

#include "cli/commands.h"

namespace lumivox::cli {

namespace {

// One explained entry in a help section; section aligns the term column and fills the text after
// it.
struct Term {
    const char* term;   // an option or argument as the usage writes it, or an exit code
    // filled splits this only at spaces, so the text is wrapped to kWidth columns and needs no
    // line breaks of its own.
    const char* text;
};

// The help of one command, written with designated initializers so that an entry leaves out any
// list or text it lacks. An empty vector or a nullptr drops that part from commandHelp's output,
// except that Optionen and Rückgabewerte always appear.
struct Help {
    // Compared exactly with the command name in helpOf.
    const char* name;
    const char* summary;   // one line in the program's list of commands
    const char* about;     // what the command does
    std::vector<Term> arguments = {};
    std::vector<Term> options = {};   // besides --help
    std::vector<Term> exits = {};     // besides 64
    // Printed as a paragraph of its own between the options and the exit codes.
    const char* formats = nullptr;
    const char* wrongCall = nullptr;   // what else exit 64 stands for
};

// Texts shared by several entries, so that commands with the same option or exit code read the
// same.
constexpr const char* kPort = "Der Port der Steuerung: ein Gerät wie /dev/ttyUSB0 oder COM1 bis COM16 (welches "
                              "Gerät hinter welcher Nummer steht, zeigt „lumivox-cli ports“).";
// kSite and kNoHistory serve download and upload alike.
constexpr const char* kSite = "Legt den Eintrag im Verlauf bei der Anlage ANLAGE an. Ohne die Option bei der "
                              "Anlage, die sicher erkannt wird, sonst bei einer neuen, benannt nach Typ und Datum.";
constexpr const char* kNoHistory = "Legt keinen Eintrag im Verlauf an.";
constexpr const char* kPortFailed = "der Port lässt sich nicht öffnen";
// Used only by download, whose exit 2 covers all three cases at once.
constexpr const char* kNoController = "keine Steuerung hat innerhalb von 5 Sekunden geantwortet, eine Steuerung eines "
                                      "Typs, den Lumivox nicht unterstützt, oder sie antwortet nicht mehr";

// The table is built on the first call and kept for the program's life, so helpOf can hand out
// pointers into it; its order is the order in which helpOf searches.
const std::vector<Help>& helps()
{
    static const std::vector<Help> all = {
        {.name = "status",
         .summary = "Fragt die Steuerung nach Typ, Firmware, Uhrzeit und Messwerten",
         .about = "Fragt die Steuerung am Port einmal ab und schreibt ihre Kennung, Firmware, Datum, Uhrzeit, "
                  "Merkmale und Messwerte auf die Standardausgabe. An ihren Einstellungen ändert sich nichts.",
         .options = {{"--port GERÄT|COMn", kPort}},
         .exits = {{"0", "die Steuerung hat geantwortet"},
                   {"1", kPortFailed},
                   {"2", "keine Antwort innerhalb von 5 Sekunden (auf der Standardausgabe steht „Keine "
                         "Verbindung“)"},
                   {"3", "die Steuerung ist von einem Typ, den Lumivox nicht unterstützt"}}},
        {.name = "ports",
         .summary = "Listet die seriellen Schnittstellen mit ihren COM-Nummern",
         .about = "Listet die seriellen Schnittstellen, die das System meldet, eine je Zeile, durch Tabulatoren "
                  "getrennt: COM-Nummer, Gerät und Adapter (Bezeichnung, Hersteller, VID:PID, Seriennummer, soweit "
                  "bekannt). Die Nummern sind die des Fensters: der Adapter, den Lumivox.ini im aktuellen Ordner "
                  "nennt, behält seine Nummer; LUMIVOX_COMn=GERÄT legt die Nummer n fest (unter Windows ist "
                  "COMn die Schnittstelle COMn des Systems). Nummern ohne Gerät "
                  "fehlen; ohne Schnittstellen bleibt die Liste leer. Öffnet keinen Port und sendet nichts.",
         .exits = {{"0", "die Liste ist ausgegeben (auch eine leere)"}}},
        {.name = "check",
         .summary = "Prüft eine Einstellungsdatei (.vsz) und fasst sie zusammen",
         .about = "Lädt die Einstellungsdatei wie „Lesen von File“ im Fenster und schreibt eine Zeile mit Zeilen, "
                  "gespeicherten Werten, gesetzten Schaltzeiten und aktivem Profil auf die Standardausgabe, oder den "
                  "Fehler mit seiner Zeile.",
         .arguments = {{"DATEI.vsz", "Die Einstellungsdatei."}},
         .exits = {{"0", "die Datei ist vollständig"},
                   {"1", "die Datei lässt sich nicht laden: nicht gefunden, fehlerhaft oder keine "
                         "Einstellungsdatei"},
                   {"3", "die Datei lädt, endet aber vorzeitig; eine Warnung nennt den zuletzt gelesenen "
                         "Abschnitt"}}},
        {.name = "normalize",
         .summary = "Schreibt eine Einstellungsdatei neu, wie das Fenster sie speichert",
         .about = "Lädt QUELLE über die Vorgabewerte (fehlende Abschnitte erhalten sie) und schreibt ZIEL, wie "
                  "„Speichern auf File“ speichert; Gruppenmasken werden wie im Fenster auf die acht Motoren "
                  "beschränkt. ZIEL wird erst ersetzt, wenn die neue Datei ganz geschrieben ist; ein Ordner oder "
                  "Gerät nie.",
         .arguments = {{"QUELLE.vsz", "Die Einstellungsdatei, die gelesen wird."},
                       {"ZIEL.vsz", "Die Datei, die geschrieben wird."}},
         .exits = {{"0", "ZIEL ist geschrieben"},
                   {"1", "QUELLE lässt sich nicht laden oder ZIEL nicht schreiben"}}},
        {.name = "diff",
         .summary = "Vergleicht zwei Einstellungsdateien, oder eine mit der Steuerung",
         .about = "Nennt jeden Unterschied in einer Zeile mit den Worten der Masken, eine Leerzeile zwischen den "
                  "Arten von Einstellungen, oder „Keine Unterschiede.“. Mit --port wird die Steuerung gelesen "
                  "(wie „Steuerung --> PC“) und nichts an sie gesendet.",
         .arguments = {{"A.vsz B.vsz", "Die beiden Einstellungsdateien."},
                       {"DATEI.vsz", "Mit --port: die Datei, mit der die Steuerung verglichen wird."}},
         .options = {{"--port GERÄT|COMn", kPort}},
         .exits = {{"0", "keine Unterschiede"},
                   {"1", "Unterschiede, auf der Standardausgabe"},
                   {"2", "eine Datei lässt sich nicht laden, oder die Steuerung nicht lesen (Port, keine Antwort, "
                         "nicht unterstützter Typ)"},
                   {"4", "mit --port: Datensätze der Steuerung waren nicht lesbar; es wird nichts verglichen"}}},
        {.name = "plan",
         .summary = "Zeichnet den Wochenplan einer Einstellungsdatei als PDF oder PNG",
         .about = "Zeichnet die Schaltzeiten jedes Motors als Wochenplan auf eine A4-Seite, mit dem Namen der Datei "
                  "und dem heutigen Datum im Kopf.",
         .arguments = {{"QUELLE.vsz", "Die Einstellungsdatei."},
                       {"ZIEL.pdf|ZIEL.png", "Die Datei, die geschrieben wird: die Endung .pdf gibt ein PDF, .png "
                                             "ein Bild (150 dpi); andere Endungen werden abgelehnt."}},
         .exits = {{"0", "ZIEL ist geschrieben"},
                   {"1", "QUELLE lässt sich nicht laden oder ZIEL nicht schreiben"},
                   {"3", "geschrieben, aber QUELLE endet vorzeitig: der Plan kann unvollständig sein"}},
         .wrongCall = "ZIEL mit einer anderen Endung als .pdf oder .png"},
        {.name = "logbook",
         .summary = "Liest das Logbuch der Steuerung",
         .about = "Liest jeden Eintrag des Logbuchs und schreibt ihn als Zeile der Liste des Fensters auf die "
                  "Standardausgabe; der Fortschritt steht auf der Standardfehlerausgabe.",
         .options = {{"--port GERÄT|COMn", kPort},
                     {"--out DATEI.vlf", "Schreibt das Logbuch auch in diese Datei, wie „Save to Disk“ im Fenster; "
                                         "eine Datei dieses Namens wird erst ersetzt, wenn das ganze Logbuch da "
                                         "ist."}},
         .exits = {{"0", "das ganze Logbuch ist gelesen"},
                   {"1", "der Port lässt sich nicht öffnen oder DATEI nicht schreiben"},
                   {"2", "keine Steuerung innerhalb von 5 Sekunden, oder sie antwortet nicht mehr"},
                   {"4", "Einträge mit falscher Prüfzahl wurden ausgelassen; das Logbuch erneut lesen"}}},
        {.name = "download",
         .summary = "Sichert die Einstellungen der Steuerung in eine Datei",
         .about = "Liest alle Einstellungen der Steuerung wie „Steuerung --> PC“ und speichert sie wie „Speichern "
                  "auf File“. Nicht gelesene Datensätze werden bis zu zweimal neu angefragt; fehlt danach einer, "
                  "wird er genannt und keine Datei geschrieben. Der Fortschritt steht auf der "
                  "Standardfehlerausgabe.",
         .options = {{"--port GERÄT|COMn", kPort},
                     {"--out DATEI.vsz", "Die Sicherung. Ob sie geschrieben werden kann, wird vor dem Lesen "
                                         "geprüft."},
                     {"--partial", "Schreibt die Datei auch, wenn Datensätze nicht gelesen wurden; sie enthalten "
                                   "dann die Vorgabewerte."},
                     {"--site ANLAGE", kSite},
                     {"--no-history", kNoHistory}},
         .exits = {{"0", "alles gelesen und gespeichert"},
                   {"1", "der Port lässt sich nicht öffnen oder DATEI nicht schreiben"},
                   {"2", kNoController},
                   {"4", "Datensätze wurden nicht gelesen (mit --partial ist die Datei trotzdem geschrieben)"}}},
        {.name = "upload",
         .summary = "Sendet eine Einstellungsdatei an die Steuerung",
         .about = "Sendet jeden Datensatz der Datei wie „PC --> Steuerung“ nach „Lesen von File“; sie ersetzen die "
                  "Einstellungen der Steuerung. Es wird nicht nachgefragt. Der Fortschritt steht auf der "
                  "Standardfehlerausgabe.",
         .options = {{"--port GERÄT|COMn", kPort},
                     {"--in DATEI.vsz", "Die Einstellungsdatei, die gesendet wird."},
                     {"--verify", "Liest danach alles zurück und nennt auf der Standardausgabe jeden Datensatz, der "
                                  "anders zurückkam („abweichend“) oder gar nicht („nicht geprüft“)."},
                     {"--dry-run", "Fragt die Steuerung nur nach ihrem Typ und zeigt, was gesendet würde, Block für "
                                   "Block; sendet nichts."},
                     {"--site ANLAGE", kSite},
                     {"--no-history", kNoHistory}},
         .exits = {{"0", "alles gesendet (mit --verify: und bestätigt; mit --dry-run: der Plan ist gezeigt)"},
                   {"1", "DATEI lässt sich nicht laden oder der Port nicht öffnen"},
                   {"2", "keine Steuerung innerhalb von 5 Sekunden, ein Typ, den Lumivox nicht unterstützt, sie "
                         "antwortet nicht mehr, oder die Übertragung kann nicht beginnen (etwa noch kein "
                         "Funk-Zeitsignal)"},
                   {"4", "die Steuerung hat Blöcke nicht angenommen, oder --verify fand Datensätze abweichend oder "
                         "nicht geprüft"}}},
        {.name = "record",
         .summary = "Zeichnet die Messwerte der Steuerung in eine CSV-Datei auf",
         .about = "Fragt die Messwerte ab wie das Fenster (knapp jede Sekunde) und hängt je Antwort eine Zeile an "
                  "die Datei an. Eine neue Datei erhält die Kopfzeile; eine vorhandene muss eine Aufzeichnung von "
                  "„lumivox-cli record“ sein. Schweigt die Steuerung, wartet die Aufzeichnung und sagt es.",
         .options = {{"--port GERÄT|COMn", kPort},
                     {"--out DATEI.csv", "Die Datei, an die angehängt wird."},
                     {"--seconds N", "Endet nach N Sekunden (eine ganze Zahl größer als 0); ohne die Option mit "
                                     "Strg+C."}},
         .exits = {{"0", "beendet mit Strg+C oder nach N Sekunden"},
                   {"1", "der Port lässt sich nicht öffnen oder DATEI nicht schreiben"},
                   {"2", "zu Beginn hat keine Steuerung innerhalb von 5 Sekunden geantwortet"}},
         .wrongCall = "ein N, das keine ganze Zahl größer als 0 ist"},
        {.name = "chart",
         .summary = "Zeichnet eine Aufzeichnung von record als Diagramm (PDF oder PNG)",
         .about = "Zeichnet die Messwerte einer Aufzeichnung wie das Diagramm des Fensters, wahlweise mit den "
                  "Schwellen eines Motors aus einer Einstellungsdatei.",
         .arguments = {{"QUELLE.csv", "Die Aufzeichnung."},
                       {"ZIEL.pdf|ZIEL.png", "Die Datei, die geschrieben wird: .pdf gibt eine A4-Seite quer, .png "
                                             "ein Bild von 1600 × 1000 Punkten."}},
         .options = {{"--from ZEIT", "Beginn des gezeigten Bereichs; ohne die Option der Anfang der "
                                     "Aufzeichnung."},
                     {"--to ZEIT", "Ende des gezeigten Bereichs; ohne die Option ihr Ende (mindestens eine Minute "
                                   "nach dem Beginn)."},
                     {"--settings DATEI.vsz", "Zeichnet die Schwellen eines Motors aus dieser Einstellungsdatei "
                                              "ein, in ihrem aktiven Profil."},
                     {"--motor N", "Der Motor für --settings, 1 bis 8; ohne die Option Motor 1. Nur mit "
                                   "--settings."}},
         .exits = {{"0", "ZIEL ist geschrieben"},
                   {"1", "QUELLE lässt sich nicht lesen oder hat keine Messwerte, die Einstellungsdatei lässt sich "
                         "nicht laden, oder ZIEL nicht schreiben"}},
         .formats = "ZEIT: Datum und Uhrzeit wie 2025-06-01T14:00 (JJJJ-MM-TT, dann T oder ein Leerzeichen, "
                    "dann HH:MM), wahlweise mit Sekunden und ihren Bruchteilen (2025-06-01T14:00:30.5). Ohne Zone "
                    "gilt die Zone der Datei (die ihrer ersten Zeile); eine Zone folgt als Z, +HH:MM oder -HH:MM, "
                    "etwa 2025-06-01T14:00+02:00. --from muss vor --to liegen.",
         .wrongCall = "ZIEL mit einer anderen Endung als .pdf oder .png, ZEIT oder N in falscher Form, --from "
                      "nicht vor --to, --motor ohne --settings"},
        {.name = "report",
         .summary = "Schreibt das Anlagenprotokoll als PDF",
         .about = "Schreibt das Anlagenprotokoll: jede Einstellung in den Worten der Masken, zum Übergeben und "
                  "Unterschreiben. Typ, Firmware und Lesezeit kommen aus dem Verlauf, wenn die Datei dort ein "
                  "Eintrag ist. Die Änderungen gelten gegenüber --compare, sonst gegenüber dem letzten Besuch "
                  "vor diesem Tag im Verlauf der Anlage.",
         .arguments = {{"QUELLE.vsz|KENNUNG", "Die Einstellungsdatei, oder die Kennung eines Eintrags im Verlauf "
                                              "(„lumivox-cli history --site ANLAGE“ nennt sie)."},
                       {"ZIEL.pdf", "Das Protokoll, das geschrieben wird."}},
         .options = {{"--site ANLAGE", "Die Anlage: die Datei wird in ihrem Verlauf gesucht, das Protokoll nennt "
                                       "sie, und ohne --compare gelten die Änderungen gegenüber ihrem letzten "
                                       "Besuch."},
                     {"--compare ALT.vsz", "Listet die Änderungen gegenüber dieser Einstellungsdatei."},
                     {"--logbook LOGBUCH.vlf", "Listet die 20 neuesten Einträge dieser Logbuch-Datei (von "
                                               "„lumivox-cli logbook --out“)."},
                     {"--installer NAME", "Name (und Firma) des Errichters im Protokoll."}},
         .exits = {{"0", "ZIEL ist geschrieben"},
                   {"1", "nicht geschrieben: QUELLE ist weder zu laden noch eine bekannte Kennung, oder ZIEL lässt "
                         "sich nicht schreiben"},
                   {"2", "die Datei von --compare oder --logbook ist nicht, was sie sein soll"},
                   {"3", "geschrieben, aber QUELLE endet vorzeitig (das Protokoll sagt es)"}}},
        {.name = "history",
         .summary = "Zeigt den Verlauf der Anlagen, oder holt einen Eintrag als Datei",
         .about = "Ohne Option: jede Anlage im Verlauf mit der Zahl ihrer Einträge und dem letzten Besuch. Der "
                  "Verlauf liegt im Datenordner von Lumivox (LUMIVOX_DATA_DIR, sonst ~/.local/share/Lumivox, unter "
                  "Windows %LOCALAPPDATA%\\Lumivox).",
         .options = {{"--site ANLAGE", "Listet die Einträge dieser Anlage: Kennung, Zeit, gelesen oder gesendet, "
                                       "Typ, Firmware, Zahl der Änderungen."},
                     {"--export KENNUNG ZIEL.vsz", "Schreibt die Einstellungsdatei des Eintrags KENNUNG nach ZIEL. "
                                                   "Nicht zusammen mit --site."}},
         .exits = {{"0", "gelistet oder geschrieben"},
                   {"1", "ZIEL lässt sich nicht schreiben"},
                   {"2", "keine Anlage oder kein Eintrag dieses Namens, oder seine Datei ist nicht lesbar"}},
         .wrongCall = "--export ohne ZIEL oder zusammen mit --site"},
        {.name = "trace",
         .summary = "Fasst eine Diagnose-Aufzeichnung zusammen",
         .about = "Liest eine Aufzeichnung der Leitung („Extras“ → „Diagnose aufzeichnen…“ im Fenster, oder --trace "
                  "DATEI vor einem Befehl von lumivox-cli) und schreibt auf die Standardausgabe: die Rahmen je "
                  "Kennung, die verworfenen Rahmen mit ihren Gründen, jede Stille der Steuerung, die länger als der "
                  "Watchdog (2,5 s) dauerte, mit Beginn und Länge, wie oft die Schnittstelle geöffnet und "
                  "geschlossen wurde, ihre Fehler und die Übertragungen mit ihrem Ergebnis. Zeilen, die keine der "
                  "Aufzeichnung sind, und Zeilen über 4096 Bytes werden übersprungen und gezählt.",
         .arguments = {{"DATEI", "Die Aufzeichnung."}},
         .exits = {{"0", "die Aufzeichnung ist gelesen"},
                   {"1", "DATEI lässt sich nicht lesen oder enthält keine Zeile einer Aufzeichnung"}},
         .formats = "Aufzeichnung: Kopfzeilen mit # und dem Datum des Beginns, dann je Zeile die Uhrzeit "
                    "(hh:mm:ss.zzz), → für gesendete und ← für empfangene Bytes oder * für ein Ereignis (Geöffnet, "
                    "Geschlossen, Fehler, Rahmen, Rahmen verworfen, Übertragung begonnen und beendet). Steuerzeichen "
                    "stehen als <CR>, <LF>, <XON>, <XOFF>, <NUL>, <ESC>, das Byte 0xFF als <FF>, andere Bytes als "
                    "\\xNN."},
    };
    return all;
}

// A linear search by exact, case-sensitive name. An unknown name gives nullptr, and if two entries
// shared a name the first would win. The pointer stays valid because the table is static.
const Help* helpOf(const QString& name)
{
    for (const Help& h : helps())
        if (name == QLatin1String(h.name))
            return &h;
    return nullptr;
}

// The widest line filled writes, counted in QString characters rather than screen columns.
constexpr int kWidth = 79;

// Words filled into lines of at most kWidth, each after indent.
QString filled(const QString& text, int indent, int firstColumn = -1)
{
    QString out;
    // column tracks the current line's length. It starts at indent when filled writes the indent
    // itself, or at firstColumn when the caller has already written that much of the line.
    int column = firstColumn < 0 ? indent : firstColumn;
    // When firstColumn is given no indent is written, because section has already padded the term
    // to that column.
    if (firstColumn < 0)
        out += QString(indent, QLatin1Char(' '));
    // lineEmpty keeps an overlong word from causing a wrap before it: a word longer than the room
    // after indent goes on a line of its own and runs past kWidth.
    bool lineEmpty = true;
    // SkipEmptyParts collapses runs of spaces, so the text's own spacing does not reach the
    // output; empty text gives only the indent and the newline.
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // A word wraps if it and its separating space would pass kWidth. Example: at column 75, a
        // four-letter word needs 75 + 1 + 4 = 80 > 79, so it starts a new line at indent; a
        // three-letter word would end exactly at 79 and stay.
        if (!lineEmpty && column + 1 + word.size() > kWidth) {
            out += QLatin1Char('\n') + QString(indent, QLatin1Char(' '));
            column = indent;
            lineEmpty = true;
        }
        if (!lineEmpty) {
            out += QLatin1Char(' ');
            ++column;
        }
        out += word;
        column += static_cast<int>(word.size());
        lineEmpty = false;
    }
    // The result always ends in a newline, so the output of section after section can be appended
    // in turn.
    return out + QLatin1Char('\n');
}

// A heading and its terms, their texts in one column; a term too long for
// it gets a line of its own.
QString section(const char* heading, const std::vector<Term>& terms)
{
    // Terms longer than 22 characters are left out of the width, so one long term does not push
    // every text far to the right.
    constexpr int kMostTerm = 22;
    int widest = 0;
    for (const Term& t : terms) {
        // Counted after UTF-8 decoding, so the "Ä" in "GERÄT" counts as one character.
        const int size = static_cast<int>(QString::fromUtf8(t.term).size());
        if (size <= kMostTerm)
            widest = std::max(widest, size);
    }
    // Two spaces of indent, the widest term, then two spaces of gap. Example: in history's options
    // "--site ANLAGE" (13) is widest, since "--export KENNUNG ZIEL.vsz" (25) is over 22, so
    // textColumn is 17.
    const int textColumn = 2 + widest + 2;
    QString out = QStringLiteral("\n%1:\n").arg(QString::fromUtf8(heading));
    for (const Term& t : terms) {
        const QString term = QStringLiteral("  ") + QString::fromUtf8(t.term);
        // A term that would leave fewer than two spaces before textColumn gets a line of its own,
        // and its text starts on the next line at textColumn. Example: "  --export KENNUNG
        // ZIEL.vsz" is 27 long, and 29 > 17.
        if (term.size() + 2 > textColumn) {
            out += term + QLatin1Char('\n') + filled(QString::fromUtf8(t.text), textColumn);
        } else {
            // leftJustified pads the term to textColumn, and filled is told the line already
            // stands at that column, so the first line of text wraps at the right place.
            out += term.leftJustified(textColumn) + filled(QString::fromUtf8(t.text), textColumn, textColumn);
        }
    }
    return out;
}

}  // namespace

// An unknown name gives an empty QString.
QString commandSummary(const QString& name)
{
    const Help* h = helpOf(name);
    return h ? QString::fromUtf8(h->summary) : QString();
}

// The parts come in a fixed order: the usage, a blank line, the about paragraph, Argumente if any,
// Optionen, the formats if set, then Rückgabewerte.
QString commandHelp(const QString& name, const char* usage)
{
    QString out = usageLine(usage) + QLatin1Char('\n');
    const Help* h = helpOf(name);
    if (!h)
        return out;
    out += QLatin1Char('\n') + filled(QString::fromUtf8(h->about), 0);
    if (!h->arguments.empty())
        out += section("Argumente", h->arguments);
    // The lists are copied so that the appended --help and 64 never enter the static table; --help
    // comes last, and its presence means Optionen appears even for a command without options.
    std::vector<Term> options = h->options;
    options.push_back({"--help", "Zeigt diese Hilfe."});
    out += section("Optionen", options);
    if (h->formats)
        out += QLatin1Char('\n') + filled(QString::fromUtf8(h->formats), 0);
    std::vector<Term> exits = h->exits;
    // Every command shares the general wrong-call text; a command's own wrongCall is joined to it
    // after a comma.
    const QString wrong = QStringLiteral("falscher Aufruf: eine unbekannte oder fehlende Option, ein fehlender Wert, "
                                         "eine falsche Zahl von Dateinamen")
                          + (h->wrongCall ? QStringLiteral(", ") + QString::fromUtf8(h->wrongCall) : QString());
    // Term stores only a const char*, so wrongText must stay alive until section below has read
    // it; as a local of this function, it does.
    const QByteArray wrongText = wrong.toUtf8();
    // 64 always comes last, after the command's own codes, for every command that has a help
    // entry.
    exits.push_back({"64", wrongText.constData()});
    out += section("Rückgabewerte", exits);
    return out;
}

}  // namespace lumivox::cli
