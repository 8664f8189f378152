/*
 * Checks how the port file is read and written. The first line picks a COM number, and anything
 * that is not a whole number from 1 to 16 falls back to 1, as does a missing file. Writing
 * replaces the whole file with the number and CR LF. A remembered adapter is stored on a later
 * line and read back separately by readPortAdapter, while readPortFile still reads only the
 * number.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "serial/port_file.h"

using namespace lumivox;
namespace fs = std::filesystem;

namespace {

struct PortFile : ::testing::Test {
    // The seed and the test name go into the folder name, so each test, and each run with its own
    // seed, works in a folder of its own.
    fs::path dir = fs::temp_directory_path() /
                   ("lumivox-portfile-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::path file = dir / kPortFileName;
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
    void put(const std::string& bytes)
    {
        // The temporary stream truncates the file, so each case replaces what the previous case
        // left.
        std::ofstream(file, std::ios::binary) << bytes;
    }
};

}  // namespace

TEST_F(PortFile, FirstLineSelectsThePort)
{
    // Surrounding spaces are trimmed (" 5 " gives 5) and only the first line counts ("5" then "7"
    // gives 5). A blank first line gives 1 even with "4" below it. "0", "17", "-2", letters, empty
    // text and 41 digits ending in 5 all give 1.
    const std::pair<std::string, int> cases[] = {
        {"3\r\n", 3}, {"16", 16}, {" 5 \r\n", 5}, {"5\r\n7\r\n", 5}, {"0\r\n", 1}, {"17\r\n", 1},
        {"-2\r\n", 1}, {"abc\r\n", 1}, {"", 1}, {"\r\n4\r\n", 1}, {std::string(40, '0') + "5", 1},
    };
    for (const auto& [content, port] : cases) {
        put(content);
        EXPECT_EQ(readPortFile(file), port) << content;
    }
    // With the file gone, the fallback is 1 as well.
    fs::remove(file);
    EXPECT_EQ(readPortFile(file), 1);
}

TEST_F(PortFile, WritesOneLineWithCrLf)
{
    // The old contents must vanish, not precede or follow the new line.
    put("garbage that was there before\r\n");
    ASSERT_TRUE(writePortFile(file, 12));
    std::ifstream in(file, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    EXPECT_EQ(content.str(), "12\r\n");
    EXPECT_EQ(readPortFile(file), 12);
    // A folder that does not exist is not created: the write reports false.
    EXPECT_FALSE(writePortFile(dir / "missing" / kPortFileName, 1));
}

// A network address is remembered as a path the system does not list
// ("path:rfc2217://..."): it comes back as written, the longest one too,
// behind a first line that older programs still read alone.
TEST_F(PortFile, NetworkAddressRoundTrip)
{
    const std::pair<int, std::string> cases[] = {
        {2, "path:rfc2217://192.168.1.20:4001"},
        {16, "path:tcp://[fe80::1]:4001"},
        {1, "path:rfc2217://" + std::string(253, 'h') + ":65535"},
    };
    for (const auto& [port, adapter] : cases) {
        ASSERT_TRUE(writePortFile(file, port, adapter));
        std::ifstream in(file, std::ios::binary);
        std::string first;
        std::getline(in, first);
        // getline stops at '\n' and keeps the '\r', so the first line must be exactly the digits
        // followed by CR.
        EXPECT_EQ(first, std::to_string(port) + "\r") << adapter;
        EXPECT_EQ(readPortFile(file), port) << adapter;
        EXPECT_EQ(readPortAdapter(file), adapter);
    }
}
