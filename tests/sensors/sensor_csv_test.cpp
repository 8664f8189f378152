#include <gtest/gtest.h>

#include "sensors/sensor_csv.h"

namespace lumivox::sensors {
namespace {

// 2025-06-01 12:03:05 UTC.
constexpr int64_t kNoon = 1748779385000;
constexpr int kSummer = 2 * 3600;

TEST(SensorCsv, ALineNamesItsLocalTimeAndLeavesMissingSensorsEmpty)
{
    const Sample s{kNoon, {180, 999, 0, 0, 0, -3, 5, -6, 2, 12, 40, 0, 1, 3, 170, 55}};
    EXPECT_EQ(csvLine(s, kSummer), "2025-06-01T14:03:05+02:00;180;;;;;-3;5;-6;2;12;40;0;1;3;170;55\r\n");
    EXPECT_EQ(csvHeader().substr(0, 24), "Zeit;Helligkeit aktuell;");
    EXPECT_NE(csvHeader().find(";Au\xC3\x9F" "entemperatur;"), std::string::npos);   // UTF-8
}

TEST(SensorCsv, WhatIsWrittenReadsBackTheSame)
{
    Recording written;
    written.add(kNoon, {180, 21, 5, 19, 23, 999, 0, 0, 0, 12, 40, 0, 1, 3, 170, 55});
    written.add(kNoon + 900, {181, 999, 0, 0, 0, -3, 5, -6, 2, 0, 40, 1, 0, 0, 171, 0});
    written.add(kNoon + 1800, {999, 21, 4, 19, 23, 14, 2, 9, 17, 999, 40, 0, 0, 3, 999, 56});
    const std::string text = csvText(written, kNoon, kNoon + 1000, -5 * 3600);

    Recording read;
    const CsvContents c = readCsv(text, read);
    ASSERT_TRUE(c.ok) << c.error;
    EXPECT_EQ(c.badLines, 0);
    EXPECT_EQ(c.offsetSeconds, -5 * 3600);
    ASSERT_EQ(read.size(), 2u);   // the third lies outside the range
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read.at(i).msecs / 1000, written.at(i).msecs / 1000);
        EXPECT_EQ(read.at(i).numbers, written.at(i).numbers) << i;
    }
}

TEST(SensorCsv, ACutOffLastLineAndBrokenLinesAreLeftOutAndCounted)
{
    const std::string header = std::string(kByteOrderMark) + csvHeader();
    const std::string good = "2025-06-01T14:03:05+02:00;180;21;5;19;23;14;2;9;17;12;40;0;1;3;170;55\r\n";
    struct Case {
        const char* what;
        std::string line;
    };
    const Case broken[] = {
        {"a field short", "2025-06-01T14:03:06+02:00;180;21;5;19;23;14;2;9;17;12;40;0;1;3;170\r\n"},
        {"a field too many", "2025-06-01T14:03:06+02:00;180;21;5;19;23;14;2;9;17;12;40;0;1;3;170;55;1\r\n"},
        {"no number", "2025-06-01T14:03:06+02:00;hell;21;5;19;23;14;2;9;17;12;40;0;1;3;170;55\r\n"},
        {"beyond 32 bits", "2025-06-01T14:03:06+02:00;99999999999;21;5;19;23;14;2;9;17;12;40;0;1;3;170;55\r\n"},
        {"no time", "14:03:06;180;21;5;19;23;14;2;9;17;12;40;0;1;3;170;55\r\n"},
        {"a 13th month", "2025-13-01T14:03:06+02:00;180;21;5;19;23;14;2;9;17;12;40;0;1;3;170;55\r\n"},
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
    const CsvContents cut = readCsv(header + good + good.substr(0, 40), r);
    EXPECT_EQ(cut.lines, 1);
    EXPECT_EQ(cut.badLines, 1);
    // LF line ends of a spreadsheet read as well.
    Recording lf;
    EXPECT_EQ(readCsv("Zeit" + csvHeader().substr(4, csvHeader().size() - 6) + "\n" + good.substr(0, good.size() - 2) + "\n", lf).lines, 1);
}

TEST(SensorCsv, OnlyThisProgramsRecordingIsRead)
{
    Recording r;
    const CsvContents c = readCsv("Nr;Motor/Raum;Datum\r\n1;2;3\r\n", r);
    EXPECT_FALSE(c.ok);
    EXPECT_FALSE(c.error.empty());
    EXPECT_TRUE(r.empty());
    EXPECT_FALSE(startsWithCsvHeader(""));
    EXPECT_TRUE(startsWithCsvHeader(std::string(kByteOrderMark) + csvHeader()));
}

TEST(SensorCsv, IsoTimes)
{
    struct Case {
        const char* text;
        std::optional<int64_t> msecs;   // with a default offset of +01:00
    };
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
    EXPECT_EQ(isoTime(-1000, 0), "1969-12-31T23:59:59+00:00");
    EXPECT_EQ(isoTime(kNoon, -(4 * 3600 + 1800)), "2025-06-01T07:33:05-04:30");
}

}  // namespace
}  // namespace lumivox::sensors
