/*
 * Checks the CSV form of sensor samples. csvHeader and csvLine write a header and one
 * semicolon-separated row per Sample, with an ISO time carrying the given UTC offset in seconds,
 * and csvText gathers them for a time range. readCsv parses such text back into a Recording and
 * reports counts of accepted and bad lines in a CsvContents. Two layouts are covered: Decimal,
 * where a temperature is one field with a decimal comma, and Tenths, where whole degrees and
 * tenths have separate columns. csvFormatOf tells the layouts apart by their header.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "sensors/channels.h"
#include "sensors/sensor_csv.h"

namespace lumivox::sensors {
namespace {

// 2025-06-01 12:03:05 UTC.
constexpr int64_t kNoon = 1748779385000;
// Offset in seconds east of UTC handed to csvLine: 7200 makes the time read two hours later than
// kNoon in UTC and end in "+02:00".
constexpr int kSummer = 2 * 3600;

// Reads the fixture as raw bytes so CRLF line ends reach the parser unchanged; a file that does
// not open gives an empty string, which the later format and count checks then reject.
std::string readFile(const char* name)
{
    std::ifstream in(std::string(LUMIVOX_TEST_DATA "/") + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SensorCsv, ALineGivesTemperaturesWithADecimalCommaAndLeavesMissingSensorsEmpty)
{
    // The 16 numbers become 14 fields, because both temperature pairs merge into one field each.
    // 999 as the indoor whole degrees marks that sensor missing, so it and the two numbers after
    // it (its 24 h min and max) come out as three empty fields, while outdoor -3 with 5 tenths
    // becomes "-3,5".
    const Sample s{kNoon, {180, 999, 0, 0, 0, -3, 5, -6, 2, 12, 40, 0, 1, 3, 170, 55}};
    EXPECT_EQ(csvLine(s, kSummer), "2025-06-01T14:03:05+02:00;180;;;;-3,5;-6;2;12;40;0;1;3;170;55\r\n");
    const std::string header = csvHeader();
    // 24 is the length of "Zeit;Helligkeit aktuell;", so the header must begin with exactly these
    // two columns.
    EXPECT_EQ(header.substr(0, 24), "Zeit;Helligkeit aktuell;");
    EXPECT_NE(header.find(";Innentemperatur;Innentemperatur Min. 24 h;"), std::string::npos);
    // UTF-8
    EXPECT_NE(header.find(";Au\xC3\x9F" "entemperatur;Au\xC3\x9F" "entemperatur Min. 24 h;"), std::string::npos);
    // Only the Tenths header has "Zehntel" columns; in that layout the missing indoor sensor
    // leaves four empty fields instead of three.
    EXPECT_EQ(header.find("Zehntel"), std::string::npos);
    // The format of earlier files, in which record goes on appending to them.
    EXPECT_EQ(csvLine(s, kSummer, CsvFormat::Tenths),
              "2025-06-01T14:03:05+02:00;180;;;;;-3;5;-6;2;12;40;0;1;3;170;55\r\n");
    EXPECT_NE(csvHeader(CsvFormat::Tenths).find(";Innentemperatur;Innentemperatur Zehntel;"), std::string::npos);
}

TEST(SensorCsv, TemperaturesAsOneNumber)
{
    struct Case {
        int32_t whole, tenths;
        const char* text;   // the indoor column
    };
    // Each case pairs whole degrees with tenths. A tenths value above 9 is not one digit, so the
    // whole indoor field stays empty rather than printing "21,12".
    const Case cases[] = {
        {21, 5, "21,5"}, {-3, 5, "-3,5"}, {0, 0, "0,0"}, {0, 4, "0,4"}, {-12, 0, "-12,0"},
        {21, 12, ""},   // tenths beyond a digit are no temperature
    };
    for (const Case& c : cases) {
        const Sample s{kNoon, {180, c.whole, c.tenths, 19, 23, 14, 2, 9, 17, 12, 40, 0, 1, 3, 170, 55}};
        // Offset 0 gives the UTC time with "+00:00". The outdoor pair 14 and 2 shows the comma
        // form next to the plain min and max fields.
        EXPECT_EQ(csvLine(s, 0),
                  "2025-06-01T12:03:05+00:00;180;" + std::string(c.text) + ";19;23;14,2;9;17;12;40;0;1;3;170;55\r\n")
            << c.text;
    }
}

// Three of the four samples fall in the range kNoon..kNoon+1000, which includes both ends. The 999
// values in the brightness and other single-number slots must come back as 999 after the round
// trip.
TEST(SensorCsv, WhatIsWrittenReadsBackTheSameInBothFormats)
{
    Recording written;
    written.add(kNoon, {180, 21, 5, 19, 23, 999, 0, 0, 0, 12, 40, 0, 1, 3, 170, 55});
    written.add(kNoon + 900, {181, 999, 0, 0, 0, -3, 5, -6, 2, 0, 40, 1, 0, 0, 171, 0});
    written.add(kNoon + 1000, {999, 0, 3, 19, 23, -1, 0, 9, 17, 999, 40, 0, 0, 3, 999, 56});
    written.add(kNoon + 1800, {999, 21, 4, 19, 23, 14, 2, 9, 17, 999, 40, 0, 0, 3, 999, 56});
    for (CsvFormat format : {CsvFormat::Decimal, CsvFormat::Tenths}) {
        SCOPED_TRACE(static_cast<int>(format));
        // A written file is byte-order mark, then header, then lines. For Decimal this must equal
        // csvText byte for byte, which shows csvText adds the mark and keeps only samples within
        // the inclusive range.
        std::string text(kByteOrderMark);
        text += csvHeader(format);
        for (std::size_t i = 0; i < written.size(); ++i)
            if (written.at(i).msecs <= kNoon + 1000)
                text += csvLine(written.at(i), -5 * 3600, format);
        if (format == CsvFormat::Decimal) {
            EXPECT_EQ(text, csvText(written, kNoon, kNoon + 1000, -5 * 3600));
        }

        Recording read;
        const CsvContents c = readCsv(text, read);
        ASSERT_TRUE(c.ok) << c.error;
        EXPECT_EQ(c.badLines, 0);
        // readCsv takes the offset from the time suffix: -18000 s is written and read as "-05:00".
        EXPECT_EQ(c.offsetSeconds, -5 * 3600);
        ASSERT_EQ(read.size(), 3u);   // the fourth lies outside the range
        for (std::size_t i = 0; i < read.size(); ++i) {
            // Rows carry whole seconds only, so times are compared at second precision: kNoon+900
            // reads back as kNoon.
            EXPECT_EQ(read.at(i).msecs / 1000, written.at(i).msecs / 1000);
            // Equal numbers show that empty fields read back as 999, with zeros beside a missing
            // temperature, which is why the written samples hold exactly that pattern.
            EXPECT_EQ(read.at(i).numbers, written.at(i).numbers) << i;
        }
    }
}

// A file users have from earlier versions, and the same replies as this
// version writes them.
TEST(SensorCsv, AFileWithTenthsColumnsReadsAsItsDecimalTwin)
{
    Recording tenths, decimal;
    const std::string oldText = readFile("messwerte.csv"), newText = readFile("messwerte_dezimal.csv");
    EXPECT_EQ(csvFormatOf(oldText), CsvFormat::Tenths);
    EXPECT_EQ(csvFormatOf(newText), CsvFormat::Decimal);
    const CsvContents oldRead = readCsv(oldText, tenths), newRead = readCsv(newText, decimal);
    ASSERT_TRUE(oldRead.ok) << oldRead.error;
    ASSERT_TRUE(newRead.ok) << newRead.error;
    EXPECT_EQ(oldRead.badLines + newRead.badLines, 0);
    // Both fixtures hold 300 accepted rows, and each pair of rows must match in time and in all
    // numbers, so the two layouts carry the same information.
    ASSERT_EQ(tenths.size(), 300u);
    ASSERT_EQ(decimal.size(), tenths.size());
    for (std::size_t i = 0; i < tenths.size(); ++i) {
        ASSERT_EQ(decimal.at(i).msecs, tenths.at(i).msecs) << i;
        ASSERT_EQ(decimal.at(i).numbers, tenths.at(i).numbers) << i;
    }
    // channelValue merges whole degrees and tenths into one double: 22 and 4 give 22.4.
    // value_or(0) turns a missing value into a failed comparison.
    EXPECT_DOUBLE_EQ(channelValue(Channel::Indoor, tenths.at(0).numbers).value_or(0), 22.4);
    EXPECT_DOUBLE_EQ(channelValue(Channel::Outdoor, decimal.at(0).numbers).value_or(0), 18.5);
}

TEST(SensorCsv, TemperatureFieldsThatRead)
{
    struct Case {
        const char* field;
        std::optional<std::pair<int32_t, int32_t>> numbers;   // whole degrees, tenths
    };
    // A sign only on "-0,0" is accepted. Point or comma works as the separator, and a bare integer
    // means zero tenths. Two tenths digits, an empty side, a plus sign, units, a semicolon or a
    // whole part beyond 32 bits reject the line.
    const Case cases[] = {
        {"21,5", std::pair{21, 5}},  {"21.5", std::pair{21, 5}},   {"21", std::pair{21, 0}},
        {"-3,5", std::pair{-3, 5}},  {"-0,0", std::pair{0, 0}},    {"0,5", std::pair{0, 5}},
        {"-0,5", std::nullopt},      {"21,55", std::nullopt},      {"21,", std::nullopt},
        {",5", std::nullopt},        {"+21,5", std::nullopt},      {"21,5 °C", std::nullopt},
        {"21;5", std::nullopt},      {"99999999999,5", std::nullopt},
    };
    // The byte-order mark and header make the text look like a file this program wrote, so only
    // the indoor field varies between cases.
    const std::string header = std::string(kByteOrderMark) + csvHeader();
    for (const Case& c : cases) {
        Recording r;
        const CsvContents read =
            readCsv(header + "2025-06-01T14:03:05+02:00;180;" + c.field + ";19;23;14,2;9;17;12;40;0;1;3;170;55\r\n", r);
        // A field that does not parse drops its whole line, so lines is 1 or 0.
        ASSERT_EQ(read.lines, c.numbers ? 1 : 0) << c.field;
        if (c.numbers) {
            EXPECT_EQ(r.at(0).numbers[1], c.numbers->first) << c.field;
            EXPECT_EQ(r.at(0).numbers[2], c.numbers->second) << c.field;
        }
    }
}

TEST(SensorCsv, ACutOffLastLineAndBrokenLinesAreLeftOutAndCounted)
{
    const std::string header = std::string(kByteOrderMark) + csvHeader();
    const std::string good = "2025-06-01T14:03:05+02:00;180;21,5;19;23;14,2;9;17;12;40;0;1;3;170;55\r\n";
    struct Case {
        const char* what;
        std::string line;
    };
    const Case broken[] = {
        {"a field short", "2025-06-01T14:03:06+02:00;180;21,5;19;23;14,2;9;17;12;40;0;1;3;170\r\n"},
        {"a field too many", "2025-06-01T14:03:06+02:00;180;21,5;19;23;14,2;9;17;12;40;0;1;3;170;55;1\r\n"},
        {"the tenths in a column of their own",
         "2025-06-01T14:03:06+02:00;180;21;5;19;23;14;2;9;17;12;40;0;1;3;170;55\r\n"},
        {"no number", "2025-06-01T14:03:06+02:00;hell;21,5;19;23;14,2;9;17;12;40;0;1;3;170;55\r\n"},
        {"a decimal where whole numbers stand",
         "2025-06-01T14:03:06+02:00;180,5;21,5;19;23;14,2;9;17;12;40;0;1;3;170;55\r\n"},
        {"beyond 32 bits", "2025-06-01T14:03:06+02:00;99999999999;21,5;19;23;14,2;9;17;12;40;0;1;3;170;55\r\n"},
        {"no time", "14:03:06;180;21,5;19;23;14,2;9;17;12;40;0;1;3;170;55\r\n"},
        {"a 13th month", "2025-13-01T14:03:06+02:00;180;21,5;19;23;14,2;9;17;12;40;0;1;3;170;55\r\n"},
    };
    for (const Case& c : broken) {
        Recording r;
        const CsvContents read = readCsv(header + good + c.line + good, r);
        EXPECT_EQ(read.lines, 2) << c.what;
        EXPECT_EQ(read.badLines, 1) << c.what;
        EXPECT_EQ(read.firstBadLine, 3) << c.what;
    }
    // What a killed writer leaves: every complete line, and the rest counted.
    Recording r;
    // A line cut after 40 characters, with no line end, is counted as bad, while the complete line
    // before it is kept.
    const CsvContents cut = readCsv(header + good + good.substr(0, 40), r);
    EXPECT_EQ(cut.lines, 1);
    EXPECT_EQ(cut.badLines, 1);
    // LF line ends of a spreadsheet read as well.
    Recording lf;
    // The header without its trailing CRLF and without a byte-order mark, followed by LF, is still
    // recognised, so neither the mark nor CR is required.
    const std::string names = csvHeader().substr(0, csvHeader().size() - 2);
    EXPECT_EQ(readCsv(names + "\n" + good.substr(0, good.size() - 2) + "\n", lf).lines, 1);
}

TEST(SensorCsv, OnlyThisProgramsRecordingIsRead)
{
    Recording r;
    // A table with a different header is refused as a whole: ok is false, an error is given and
    // nothing is added to the recording.
    const CsvContents c = readCsv("Nr;Motor/Raum;Datum\r\n1;2;3\r\n", r);
    EXPECT_FALSE(c.ok);
    EXPECT_FALSE(c.error.empty());
    EXPECT_TRUE(r.empty());
    EXPECT_FALSE(startsWithCsvHeader(""));
    for (CsvFormat format : {CsvFormat::Decimal, CsvFormat::Tenths})
        EXPECT_TRUE(startsWithCsvHeader(std::string(kByteOrderMark) + csvHeader(format)));
    // A header with a column more is some other table.
    const std::string header = csvHeader();
    // csvFormatOf gives an empty result when the header has an extra column, so only exact headers
    // of the two layouts count.
    EXPECT_FALSE(csvFormatOf(header.substr(0, header.size() - 2) + ";Sonne\r\n"));
}

TEST(SensorCsv, IsoTimes)
{
    struct Case {
        const char* text;
        std::optional<int64_t> msecs;   // with a default offset of +01:00
    };
    // Times without an offset use the default of 3600 s, so "13:03:05" with no suffix equals
    // kNoon. A missing seconds part means :00, which gives kNoon-5000, and ".250" adds 250 ms.
    // Days past the month's end, hour 24, a one-digit offset, trailing text and a date alone give
    // no time.
    const Case cases[] = {
        {"2025-06-01T14:03:05+02:00", kNoon},
        {"2025-06-01T12:03:05Z", kNoon},
        {"2025-06-01 13:03:05", kNoon},
        {"2025-06-01T13:03", kNoon - 5000},
        {"2025-06-01T07:33:05.250-04:30", kNoon + 250},
        {"2025-06-01T14:03:05+0200", kNoon},
        {"1969-12-31T23:59:59Z", -1000},
        {"2025-06-01", std::nullopt},
        {"2025-06-31T14:03:05Z", std::nullopt},
        {"2025-06-01T24:00:00Z", std::nullopt},
        {"2025-06-01T14:03:05+2", std::nullopt},
        {"2025-06-01T14:03:05 Uhr", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseIsoTime(c.text, 3600), c.msecs) << c.text;
    // isoTime handles times before the epoch and prints a zero offset as "+00:00"; -16200 s prints
    // as "-04:30".
    EXPECT_EQ(isoTime(-1000, 0), "1969-12-31T23:59:59+00:00");
    EXPECT_EQ(isoTime(kNoon, -(4 * 3600 + 1800)), "2025-06-01T07:33:05-04:30");
}

}  // namespace
}  // namespace lumivox::sensors
