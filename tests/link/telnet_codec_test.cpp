// Telnet and RFC 2217 as a serial device server speaks them, byte by byte.
#include <gtest/gtest.h>

#include <string>

#include "net/telnet_codec.h"

using lumivox::TelnetCodec;

namespace {

constexpr char kIac = '\xff';

std::string bytes(std::initializer_list<int> values)
{
    std::string out;
    for (const int v : values)
        out += static_cast<char>(v);
    return out;
}

// IAC SB COM-PORT-OPTION code value IAC SE.
std::string comPort(int code, const std::string& value)
{
    return bytes({255, 250, 44, code}) + value + bytes({255, 240});
}

// What ser2net 4 in front of a pseudo-terminal sends to a client that opens
// with WILL/DO BINARY and WILL COM-PORT-OPTION and then sets the line: its
// own offers first, then a modem-state notification, then the confirmations
// (no DTR or RTS: a pseudo-terminal has no modem lines).
const std::string kSer2netGreeting = bytes({255, 251, 3, 255, 253, 3, 255, 251, 1, 255, 254, 1, 255, 253, 0, 255,
                                            251, 0, 255, 253, 44});
const std::string kSer2netConfirmations = comPort(107, bytes({0})) + comPort(101, bytes({0, 0, 0x25, 0x80})) +
                                          comPort(102, "\x08") + comPort(103, "\x01") + comPort(104, "\x01") +
                                          comPort(105, "\x02");

// A codec that has opened with the server and taken its greeting.
TelnetCodec greeted(TelnetCodec::Output* out = nullptr)
{
    TelnetCodec codec(TelnetCodec::Mode::Rfc2217);
    codec.start();
    const TelnetCodec::Output o = codec.receive(kSer2netGreeting);
    if (out)
        *out = o;
    return codec;
}

}  // namespace

TEST(TelnetCodec, SetsTheLineAsTheSerialPortDoes)
{
    TelnetCodec codec(TelnetCodec::Mode::Rfc2217);
    EXPECT_EQ(codec.start(), bytes({255, 251, 0, 255, 253, 0, 255, 251, 44}));
    EXPECT_FALSE(codec.binaryAgreed());

    const TelnetCodec::Output out = codec.receive(kSer2netGreeting);
    EXPECT_TRUE(out.failure.empty()) << out.failure;
    // Go-aheads may be suppressed, echo may not be on; binary and the serial
    // port option were asked for, so their answers need none; then the line's
    // settings in the recommended order: 9600, 8, none, 1, XON/XOFF, DTR on,
    // RTS on.
    const std::string expected = bytes({255, 253, 3, 255, 251, 3, 255, 254, 1}) +
                                 comPort(1, bytes({0, 0, 0x25, 0x80})) + comPort(2, "\x08") + comPort(3, "\x01") +
                                 comPort(4, "\x01") + comPort(5, "\x02") + comPort(5, "\x08") + comPort(5, "\x0b");
    EXPECT_EQ(out.reply, expected);
    EXPECT_TRUE(codec.binaryAgreed());
    EXPECT_FALSE(codec.lineSettingsConfirmed());

    const TelnetCodec::Output confirmed = codec.receive(kSer2netConfirmations);
    EXPECT_TRUE(confirmed.failure.empty()) << confirmed.failure;
    EXPECT_TRUE(confirmed.reply.empty());
    EXPECT_TRUE(codec.lineSettingsConfirmed());
    // A pseudo-terminal never confirms DTR and RTS: the port waits a little
    // and takes them as set.
    EXPECT_FALSE(codec.modemLinesConfirmed());
    EXPECT_TRUE(codec.receive(comPort(105, "\x08") + comPort(105, "\x0b")).failure.empty());
    EXPECT_TRUE(codec.modemLinesConfirmed());
}

TEST(TelnetCodec, ConfirmationsCountOnlyWhenAllFourCameRight)
{
    struct Case {
        const char* name;
        std::string confirmations;
        bool confirmed;
        const char* failure;   // a part of it; nullptr: none
    };
    const std::string baud9600 = comPort(101, bytes({0, 0, 0x25, 0x80}));
    const std::string rest = comPort(102, "\x08") + comPort(103, "\x01") + comPort(104, "\x01");
    const Case cases[] = {
        {"all four", baud9600 + rest, true, nullptr},
        {"the baud rate missing", rest, false, nullptr},
        {"the stop bits missing", baud9600 + comPort(102, "\x08") + comPort(103, "\x01"), false, nullptr},
        {"a value left out is passed over", baud9600 + rest.substr(0, rest.size() - 7) + comPort(104, ""), false,
         nullptr},
        {"a short baud reply is passed over", comPort(101, "\x25\x80") + rest, false, nullptr},
        {"1200 baud", comPort(101, bytes({0, 0, 0x04, 0xb0})) + rest, false, "1200 Baud statt 9600"},
        {"7 data bits", baud9600 + comPort(102, "\x07"), false, "7 Datenbits"},
        {"even parity", baud9600 + comPort(102, "\x08") + comPort(103, "\x03"), false, "Parit\u00e4t 3"},
        {"a client's code from the server is passed over", baud9600 + comPort(2, "\x07") + rest, true, nullptr},
    };
    for (const Case& c : cases) {
        TelnetCodec codec = greeted();
        const TelnetCodec::Output out = codec.receive(c.confirmations);
        EXPECT_EQ(codec.lineSettingsConfirmed(), c.confirmed) << c.name;
        if (c.failure)
            EXPECT_NE(out.failure.find(c.failure), std::string::npos) << c.name << ": " << out.failure;
        else
            EXPECT_EQ(out.failure, "") << c.name;
    }
}

TEST(TelnetCodec, AnswersEachOptionChangeAtMostOnce)
{
    struct Case {
        const char* name;
        std::string fromServer;   // after the greeting
        std::string reply;
        bool binary;              // binary still agreed
        const char* failure;
    };
    const Case cases[] = {
        {"echo offered again is not refused again", bytes({255, 251, 1, 255, 251, 1}), "", true, nullptr},
        {"a terminal type asked for is refused once", bytes({255, 253, 24, 255, 253, 24}), bytes({255, 252, 24}),
         true, nullptr},
        {"an option already on is not acknowledged again", bytes({255, 251, 0, 255, 253, 0, 255, 253, 44}), "", true,
         nullptr},
        {"go-aheads switched off and on are answered each time",
         bytes({255, 252, 3, 255, 251, 3}), bytes({255, 254, 3, 255, 253, 3}), true, nullptr},
        {"an option never on switched off needs no answer", bytes({255, 252, 24, 255, 254, 24}), "", true, nullptr},
        {"binary ended by the server", bytes({255, 252, 0}), bytes({255, 254, 0}), false, "Bin\u00e4rmodus"},
        {"the serial port option refused", bytes({255, 254, 44}), bytes({255, 252, 44}), true, "tcp://"},
        {"a subnegotiation of another option is passed over", bytes({255, 250, 24, 1, 255, 240}), "", true, nullptr},
        {"a signature asked for is given", comPort(100, ""), comPort(0, "Lumivox"), true, nullptr},
    };
    for (const Case& c : cases) {
        TelnetCodec codec = greeted();
        const TelnetCodec::Output out = codec.receive(c.fromServer);
        EXPECT_EQ(out.reply, c.reply) << c.name;
        EXPECT_EQ(codec.binaryAgreed(), c.binary) << c.name;
        if (c.failure)
            EXPECT_NE(out.failure.find(c.failure), std::string::npos) << c.name << ": " << out.failure;
        else
            EXPECT_EQ(out.failure, "") << c.name;
    }
}

TEST(TelnetCodec, ABinaryRefusalWhileAskingFails)
{
    for (const std::string& refusal : {bytes({255, 252, 0}), bytes({255, 254, 0})}) {
        TelnetCodec codec(TelnetCodec::Mode::Rfc2217);
        codec.start();
        const TelnetCodec::Output out = codec.receive(refusal);
        // It was our question: no answer to the answer.
        EXPECT_EQ(out.reply, "");
        EXPECT_NE(out.failure.find("Bin\u00e4rmodus"), std::string::npos);
        // Nothing more is read after a failure.
        EXPECT_EQ(codec.receive("data").data, "");
        EXPECT_TRUE(codec.failed());
    }
}

TEST(TelnetCodec, DataKeepsEveryByteAndDoublesIac)
{
    TelnetCodec codec = greeted();
    // Motor names in Windows-1252, a CR of its own, a byte 255.
    EXPECT_EQ(codec.encode("smn1,K\xfc" "che\r\xff"), "smn1,K\xfc" "che\r\xff\xff");
    EXPECT_EQ(codec.encode("sfi\r"), "sfi\r");

    const std::string sent = std::string("K\xfc" "che\r\x00", 7) + std::string(2, kIac) + "x";
    // Whole, and cut at every byte (an IAC at the end of one read).
    EXPECT_EQ(codec.receive(sent).data, std::string("K\xfc" "che\r\x00\xffx", 9));
    for (std::size_t cut = 0; cut <= sent.size(); ++cut) {
        TelnetCodec c = greeted();
        std::string data = c.receive(sent.substr(0, cut)).data;
        data += c.receive(sent.substr(cut)).data;
        EXPECT_EQ(data, std::string("K\xfc" "che\r\x00\xffx", 9)) << cut;
    }
    // Commands between the data bytes are no data.
    EXPECT_EQ(codec.receive(std::string("a") + comPort(107, "\x10") + "b" + bytes({255, 241}) + "c").data, "abc");
}

TEST(TelnetCodec, BeforeBinaryACarriageReturnMayCarryANul)
{
    TelnetCodec codec(TelnetCodec::Mode::Rfc2217);
    codec.start();
    EXPECT_EQ(codec.receive(std::string("a\r\0b\0", 5)).data, std::string("a\rb\0", 4));
}

TEST(TelnetCodec, RawModePassesEverythingThrough)
{
    TelnetCodec codec(TelnetCodec::Mode::Raw);
    EXPECT_EQ(codec.start(), "");
    const std::string any = kSer2netGreeting + std::string("\r\0\xff", 3) + comPort(250, std::string(500, 'x'));
    EXPECT_EQ(codec.receive(any).data, any);
    EXPECT_EQ(codec.encode(any), any);
    EXPECT_TRUE(codec.binaryAgreed());
    EXPECT_TRUE(codec.lineSettingsConfirmed());
    EXPECT_TRUE(codec.modemLinesConfirmed());
}

TEST(TelnetCodec, AServerThatSendsNonsenseIsGivenUp)
{
    struct Case {
        const char* name;
        std::string fromServer;
        const char* failure;   // nullptr: none
    };
    std::string storm, notifications, stormWithData, nops;
    for (int i = 0; i < 100; ++i) {
        nops += bytes({255, 241});
        storm += bytes({255, 251, 24, 255, 252, 24});
        notifications += comPort(107, std::string(1, static_cast<char>(i & 0xf0)));
        stormWithData += bytes({255, 251, 24, 255, 252, 24}) + "d";
    }
    const Case cases[] = {
        {"a subnegotiation of 64 bytes is taken", comPort(100, std::string(62, 's')), nullptr},
        {"one of 65 is not", comPort(100, std::string(63, 's')), "Unsinn"},
        {"nor one that never ends", bytes({255, 250, 44, 100}) + std::string(100000, 's'), "Unsinn"},
        {"doubled IACs count as one byte each", comPort(100, std::string(62, kIac) + std::string(62, kIac)), nullptr},
        {"negotiation without end", storm, "Telnet-Verhandlungen"},
        {"NOPs without end", nops, "Telnet-Verhandlungen"},
        {"negotiation between data", stormWithData, nullptr},
        {"modem-state notifications are no storm", notifications, nullptr},
        {"a subnegotiation cut short by a command", bytes({255, 250, 44, 100, 's', 255, 241}) + "x", nullptr},
    };
    for (const Case& c : cases) {
        TelnetCodec codec = greeted();
        TelnetCodec::Output out = codec.receive(c.fromServer);
        if (c.failure) {
            EXPECT_NE(out.failure.find(c.failure), std::string::npos) << c.name << ": " << out.failure;
            // The replies stay bounded however much the server sent.
            EXPECT_LT(out.reply.size(), 1000u) << c.name;
        } else {
            EXPECT_EQ(out.failure, "") << c.name;
        }
    }
}
