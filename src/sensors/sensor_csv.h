#pragma once
// The recording as a semicolon-separated file: a header of German column
// names, then one line per reply with its ISO time and the live numbers,
// empty where a sensor is missing; the temperatures as one decimal number
// each ("21,5", "-3,5"). UTF-8 with a byte-order mark (so that a spreadsheet
// reads "Außentemperatur"), CR LF line ends. Files of earlier versions gave
// the whole degrees and their tenths in two columns; they read as well.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "sensors/recording.h"

namespace lumivox::sensors {

inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Decimal: a temperature in one column, with a decimal comma. Tenths: the
// sixteen numbers as they come, the tenths in columns of their own (files
// of earlier versions, to which lumivox-cli record still appends).
enum class CsvFormat { Decimal, Tenths };

// "Zeit;Helligkeit aktuell;...;Relative Feuchte %" and the line end.
std::string csvHeader(CsvFormat format = CsvFormat::Decimal);
// One line with its line end. offsetSeconds: the local time's distance from
// UTC, written into the time ("2025-06-01T14:03:05+02:00").
std::string csvLine(const Sample& sample, int offsetSeconds, CsvFormat format = CsvFormat::Decimal);
// Header and every sample from from to to, as the window exports them.
std::string csvText(const Recording& recording, int64_t from, int64_t to, int offsetSeconds);

// "2025-06-01T14:03:05+02:00".
std::string isoTime(int64_t msecs, int offsetSeconds);
// Reads "YYYY-MM-DD[T| ]HH:MM[:SS[.fff]]" with "Z", "+HH:MM" or "-HH:MM"
// after it, or none. Without an offset the time is taken at
// defaultOffsetSeconds. *offsetSeconds receives the offset it was read with.
std::optional<int64_t> parseIsoTime(std::string_view text, int defaultOffsetSeconds = 0,
                                    int* offsetSeconds = nullptr);

struct CsvContents {
    bool ok = false;               // a header was found
    std::string error;             // why not (German, UTF-8)
    int offsetSeconds = 0;         // of the first line read
    long long lines = 0;           // data lines read
    long long badLines = 0;        // lines that are no complete sample (a cut-off last line among them)
    long long firstBadLine = 0;    // its line number, 1-based
};
// Reads a file's text into recording (which keeps its newest samples when
// the file holds more than it can).
CsvContents readCsv(std::string_view text, Recording& recording);

// The format whose header a file begins with (after a byte-order mark);
// nothing for a file that is no recording of this program.
std::optional<CsvFormat> csvFormatOf(std::string_view text);
// Whether a file that exists begins with one of this program's headers, so
// that record may append to it (in that file's format).
bool startsWithCsvHeader(std::string_view text);

}  // namespace lumivox::sensors
