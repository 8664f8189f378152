/*
 * Writes the recording as semicolon-separated text and reads it back. Each line holds the time as
 * local ISO 8601 with its offset, followed by the payload numbers. The Tenths format writes every
 * number as an integer column. The Decimal format writes each temperature as "21,5" in its
 * whole-degree column and drops the tenths column. isoTime and parseIsoTime convert times with day
 * counts of the proleptic Gregorian calendar, with no time zone library. readCsv recognises the
 * format from the header, parses every complete line and counts the bad ones, and adds each good
 * sample to a Recording; the first good line's offset becomes the default for later lines without
 * one.
 */
#include "sensors/sensor_csv.h"

#include <charconv>
#include <cstdio>
#include <vector>

#include "core/record_words.h"
#include "protocol/live_values.h"

namespace lumivox::sensors {

namespace {

constexpr int64_t kDayMsecs = 86400000;

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
int64_t daysFromCivil(int64_t y, int m, int d)
{
    // The year is shifted to start in March, so a leap day falls at the end of its year.
    y -= m <= 2;
    // Eras of 400 years, rounded down for negative years, repeat the calendar exactly.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // The day of the year counted from 1 March: 1 March gives 0 and 1 January gives 306.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01, the era and the day in the era sum to 719468, so the result is 0.
    return era * 146097 + doe - 719468;
}

// The inverse of daysFromCivil, using the same March-based years and 400-year eras.
void civilFromDays(int64_t z, int64_t& y, int& m, int& d)
{
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the next civil year, because the computed year starts in
    // March.
    y = yoe + era * 400 + (m <= 2);
}

int64_t floorDiv(int64_t a, int64_t b)
{
    // Rounds toward minus infinity, where C++ division truncates: floorDiv(-1, 1000) is -1, not 0.
    // This keeps times before 1970 and negative offsets on the right day and second.
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

// Digits only, exactly count of them.
bool digits(std::string_view text, std::size_t at, std::size_t count, int& value)
{
    // The range is checked first; on failure, value may hold a partial number.
    if (at + count > text.size())
        return false;
    value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

// The whole degrees of the two temperatures; their tenths, lowest and
// highest follow them.
constexpr int kTemperatures[] = {1, 5};

bool isTemperature(int k)
{
    return k == kTemperatures[0] || k == kTemperatures[1];
}

// The numbers the columns hold, in order; a decimal file has no tenths' columns.
std::vector<int> columnsOf(CsvFormat format)
{
    std::vector<int> columns;
    for (int k = 0; k < kPayloadNumberCount; ++k)
        if (format == CsvFormat::Tenths || !isTemperature(k - 1))
            columns.push_back(k);
    return columns;
}

// The columns left empty for a missing sensor: all of a temperature's.
bool missing(const PayloadNumbers& n, int k)
{
    // A temperature's four numbers (whole, tenths, lowest, highest) are empty exactly when its
    // whole degrees say no sensor.
    for (int first : kTemperatures)
        if (k >= first && k < first + 4)
            return n[first] == kNoSensor;
    return n[k] == kNoSensor;
}

// "21,5", "-3,5": the sign stands on the whole degrees as the controller
// sends it. Tenths beyond a digit are no temperature: the column stays empty.
std::string temperatureText(int32_t whole, int32_t tenths)
{
    // Only a single digit of tenths can be written after the comma.
    if (tenths < 0 || tenths > 9)
        return {};
    return std::to_string(whole) + ',' + static_cast<char>('0' + tenths);
}

bool parseNumber(std::string_view field, int32_t& value)
{
    // from_chars must take the whole field; an empty field, a space or a leading plus sign fails.
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    return error == std::errc() && end == field.data() + field.size();
}

// "21,5", "21.5" (a spreadsheet set to English) or "21".
bool parseTemperature(std::string_view field, int32_t& whole, int32_t& tenths)
{
    // Either separator is accepted, but exactly one digit must follow it: "21,5" passes and
    // "21,55" fails.
    const std::size_t separator = field.find_first_of(",.");
    tenths = 0;
    if (separator != std::string_view::npos) {
        if (separator + 2 != field.size() || field.back() < '0' || field.back() > '9')
            return false;
        tenths = field.back() - '0';
    }
    // With no separator, substr up to npos takes the whole field as degrees.
    const std::string_view degrees = field.substr(0, separator);
    if (!parseNumber(degrees, whole))
        return false;
    // Between 0 and -1 the sign has no whole degrees to stand on.
    return !(whole == 0 && tenths != 0 && degrees.front() == '-');
}

bool parseLine(std::string_view line, Sample& sample, int& offset, int defaultOffset, CsvFormat format)
{
    // The time comes first; offset receives the offset the line states, or defaultOffset when it
    // states none.
    std::size_t at = line.find(';');
    if (at == std::string_view::npos)
        return false;
    const std::optional<int64_t> time = parseIsoTime(line.substr(0, at), defaultOffset, &offset);
    if (!time)
        return false;
    sample.msecs = *time;
    const std::vector<int> columns = columnsOf(format);
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const int k = columns[c];
        const std::size_t begin = at + 1;
        at = line.find(';', begin);
        const bool lastField = c + 1 == columns.size();
        // Every field except the last must end in a semicolon and the last must not, so a line
        // with one field too few or too many fails.
        if ((at == std::string_view::npos) != lastField)
            return false;
        const std::string_view field = line.substr(begin, lastField ? std::string_view::npos : at - begin);
        if (field.empty()) {
            // An empty field means no sensor; in Decimal it also sets the tenths the field would
            // have held to 0.
            sample.numbers[k] = kNoSensor;
            if (format == CsvFormat::Decimal && isTemperature(k))
                sample.numbers[k + 1] = 0;
        } else if (format == CsvFormat::Decimal && isTemperature(k)) {
            if (!parseTemperature(field, sample.numbers[k], sample.numbers[k + 1]))
                return false;
        } else if (!parseNumber(field, sample.numbers[k])) {
            return false;
        }
    }
    // A missing temperature sensor was written as empty columns: its other
    // numbers read as the controller's zeros.
    for (int first : kTemperatures)
        if (sample.numbers[first] == kNoSensor)
            for (int k = first + 1; k < first + 4; ++k)
                if (format == CsvFormat::Tenths || sample.numbers[k] == kNoSensor)
                    sample.numbers[k] = 0;
    return true;
}

std::string_view withoutByteOrderMark(std::string_view text)
{
    // The byte order mark is removed only when it is present.
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix(kByteOrderMark.size());
    return text;
}

}  // namespace

std::string csvHeader(CsvFormat format)
{
    // "Zeit" followed by one name per column of the format, ending in CRLF.
    std::string header = "Zeit";
    for (int k : columnsOf(format))
        header += ";" + words::utf8(liveValueNames()[k]);
    return header + "\r\n";
}

std::string isoTime(int64_t msecs, int offsetSeconds)
{
    // Milliseconds are dropped and the local seconds are split into a day number and the seconds
    // of that day. msecs = -1 with offset 0 gives day -1, second 86399: 1969-12-31T23:59:59+00:00.
    const int64_t local = floorDiv(msecs, 1000) + offsetSeconds;
    const int64_t days = floorDiv(local, 86400);
    const int64_t secs = local - days * 86400;
    int64_t y = 0;
    int m = 0, d = 0;
    civilFromDays(days, y, m, d);
    // The sign is printed on its own and the absolute offset is split into hours and minutes.
    const int offset = offsetSeconds < 0 ? -offsetSeconds : offsetSeconds;
    char text[64];
    std::snprintf(text, sizeof text, "%04lld-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", static_cast<long long>(y), m, d,
                  static_cast<int>(secs / 3600), static_cast<int>(secs / 60 % 60), static_cast<int>(secs % 60),
                  offsetSeconds < 0 ? '-' : '+', offset / 3600, offset / 60 % 60);
    return text;
}

std::optional<int64_t> parseIsoTime(std::string_view text, int defaultOffsetSeconds, int* offsetSeconds)
{
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
    // Accepts a 'T' or a space between the date and the time; at least "YYYY-MM-DDTHH:MM" is
    // required.
    if (!digits(text, 0, 4, y) || text.size() < 16 || text[4] != '-' || !digits(text, 5, 2, mo) || text[7] != '-' ||
        !digits(text, 8, 2, d) || (text[10] != 'T' && text[10] != ' ') || !digits(text, 11, 2, h) ||
        text[13] != ':' || !digits(text, 14, 2, mi))
        return std::nullopt;
    std::size_t at = 16;
    if (at < text.size() && text[at] == ':') {
        if (!digits(text, at + 1, 2, s))
            return std::nullopt;
        at += 3;
        // A fraction after '.' or ',' counts only its first three digits; later digits are
        // consumed with a scale of 0. ",12345" gives 123 ms.
        if (at < text.size() && (text[at] == '.' || text[at] == ',')) {
            std::size_t end = at + 1;
            int scale = 100;
            while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
                ms += (text[end] - '0') * scale;
                scale /= 10;
                ++end;
            }
            if (end == at + 1)
                return std::nullopt;
            at = end;
        }
    }
    int offset = defaultOffsetSeconds;
    if (at < text.size()) {
        // 'Z' must be the last character. Otherwise the offset is ±hh:mm or ±hhmm and must end the
        // text; with no offset, the default applies.
        if (text[at] == 'Z' && at + 1 == text.size()) {
            offset = 0;
        } else if (text[at] == '+' || text[at] == '-') {
            int oh = 0, om = 0;
            const std::size_t minutesAt = at + 3 < text.size() && text[at + 3] == ':' ? at + 4 : at + 3;
            if (!digits(text, at + 1, 2, oh) || !digits(text, minutesAt, 2, om) || minutesAt + 2 != text.size() ||
                oh > 14 || om > 59)
                return std::nullopt;
            offset = (oh * 3600 + om * 60) * (text[at] == '-' ? -1 : 1);
        } else {
            return std::nullopt;
        }
    }
    static constexpr int kMonthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A seconds value of 60 is accepted and counts as the start of the next minute.
    if (mo < 1 || mo > 12 || d < 1 || d > kMonthDays[mo - 1] || h > 23 || mi > 59 || s > 60)
        return std::nullopt;
    // The offset is stored only once the whole text has parsed.
    if (offsetSeconds)
        *offsetSeconds = offset;
    const int64_t local = daysFromCivil(y, mo, d) * kDayMsecs + ((h * 60LL + mi) * 60 + s) * 1000 + ms;
    // Subtracting the offset turns local time into UTC: "2024-01-01T01:00+01:00" gives midnight
    // UTC.
    return local - offset * 1000LL;
}

std::string csvLine(const Sample& sample, int offsetSeconds, CsvFormat format)
{
    std::string line = isoTime(sample.msecs, offsetSeconds);
    for (int k : columnsOf(format)) {
        line += ';';
        // A missing value leaves its field empty, but its semicolon is still written so the
        // columns stay aligned.
        if (missing(sample.numbers, k))
            continue;
        if (format == CsvFormat::Decimal && isTemperature(k))
            line += temperatureText(sample.numbers[k], sample.numbers[k + 1]);
        else
            line += std::to_string(sample.numbers[k]);
    }
    return line + "\r\n";
}

std::string csvText(const Recording& recording, int64_t from, int64_t to, int offsetSeconds)
{
    // The byte order mark comes first, then a header and lines in the default format of csvHeader
    // and csvLine.
    std::string text(kByteOrderMark);
    text += csvHeader();
    // Both ends of the range are inclusive; lowerBound skips every sample before from.
    for (std::size_t i = recording.lowerBound(from); i < recording.size() && recording.at(i).msecs <= to; ++i)
        text += csvLine(recording.at(i), offsetSeconds);
    return text;
}

std::optional<CsvFormat> csvFormatOf(std::string_view text)
{
    text = withoutByteOrderMark(text);
    // Decimal is tried before Tenths. Each header, without its CRLF, must be followed by the end
    // of the text or a line break, so a first line that only starts with a header's names does not
    // match.
    for (CsvFormat format : {CsvFormat::Decimal, CsvFormat::Tenths}) {
        // The header without its line end: a file saved by a spreadsheet may end lines in LF.
        const std::string header = csvHeader(format);
        const std::string_view names = std::string_view(header).substr(0, header.size() - 2);
        if (text.substr(0, names.size()) == names &&
            (text.size() == names.size() || text[names.size()] == '\r' || text[names.size()] == '\n'))
            return format;
    }
    return std::nullopt;
}

bool startsWithCsvHeader(std::string_view text)
{
    return csvFormatOf(text).has_value();
}

CsvContents readCsv(std::string_view text, Recording& recording)
{
    CsvContents result;
    text = withoutByteOrderMark(text);
    const std::optional<CsvFormat> format = csvFormatOf(text);
    if (!format) {
        result.error = "keine Messwert-Datei (die erste Zeile nennt nicht Zeit und die Spalten der Messwerte)";
        return result;
    }
    // A matching header makes the file readable even if every line after it is bad; badLines and
    // firstBadLine report those lines.
    result.ok = true;
    bool first = true;
    long long lineNumber = 1;
    std::size_t at = text.find('\n');
    // A text that ends in '\n' stops the loop there, so the final line end does not read as one
    // more empty line.
    while (at != std::string_view::npos && at + 1 < text.size()) {
        const std::size_t begin = at + 1;
        at = text.find('\n', begin);
        std::string_view line = text.substr(begin, at == std::string_view::npos ? std::string_view::npos : at - begin);
        ++lineNumber;
        // Only a line with its end was written whole; what follows the last
        // line end is what a killed writer left.
        const bool complete = at != std::string_view::npos;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // Blank complete lines are skipped without counting as bad.
        if (line.empty() && complete)
            continue;
        Sample sample;
        int offset = 0;
        if (!complete || !parseLine(line, sample, offset, result.offsetSeconds, *format)) {
            // firstBadLine records only the first bad line; later ones are only counted.
            if (result.badLines++ == 0)
                result.firstBadLine = lineNumber;
            continue;
        }
        // The first good line sets the file's offset, which later lines without an offset then
        // use.
        if (first)
            result.offsetSeconds = offset;
        first = false;
        // Recording::add raises a time that goes backwards to the previous sample's time.
        recording.add(sample.msecs, sample.numbers);
        ++result.lines;
    }
    return result;
}

}  // namespace lumivox::sensors
