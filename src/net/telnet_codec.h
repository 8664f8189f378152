#pragma once
// The bytes of a serial device server on the network, without Qt: raw TCP
// passes them through; Telnet with the serial port option (RFC 2217) sets the
// server's line to 9600 baud 8N1 with XON/XOFF, DTR and RTS raised, and
// carries the controller's bytes in binary mode (motor names hold bytes
// above 127, and a CR must stay a bare CR).
//
// Every byte from the server is untrusted: a subnegotiation longer than any
// RFC 2217 needs, or negotiation without end, is a failure; nothing the server
// sends makes this answer more than once per change of an option.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumivox {

class TelnetCodec {
public:
    enum class Mode { Raw, Rfc2217 };

    static constexpr std::uint32_t kBaud = 9600;
    // The longest subnegotiation taken: a signature text is the longest
    // thing RFC 2217 sends.
    static constexpr std::size_t kMaxSubnegotiation = 64;
    // Option negotiations and subnegotiations in a row without a data byte
    // (the line-state notifications not counted); a server opening the
    // option only needs a dozen.
    static constexpr int kMaxCommandsWithoutData = 64;

    explicit TelnetCodec(Mode mode);

    Mode mode() const { return mode_; }

    // What goes to the server once the connection stands: binary both ways
    // and the serial port option; the line's settings follow once the server
    // takes the option.
    std::string start();

    struct Output {
        std::string data;                 // the controller's bytes
        std::string reply;                // to the server, at once
        std::vector<std::string> notes;   // what the server said, for the trace
        std::string failure;              // German; the server is of no use, nothing more is read
    };
    Output receive(std::string_view bytes);

    // Data to the server: IAC doubled, nothing else touched.
    std::string encode(std::string_view data) const;

    // Binary mode holds both ways (raw: always).
    bool binaryAgreed() const;
    // The server confirmed 9600 baud, 8 data bits, no parity, 1 stop bit.
    bool lineSettingsConfirmed() const;
    // The server confirmed DTR and RTS raised; one in front of a device
    // without modem lines (a pseudo-terminal) never does.
    bool modemLinesConfirmed() const;
    bool failed() const { return !failure_.empty(); }

private:
    enum class Side : std::uint8_t { No, WantYes, Yes };
    struct Option {
        Side us = Side::No;     // we do it (WILL)
        Side him = Side::No;    // the server does it (DO)
        bool refusedUs = false;    // WONT already said to a DO we do not want
        bool refusedHim = false;   // DONT already said to a WILL we do not want
    };
    enum class State : std::uint8_t { Data, Iac, Verb, Sub, SubIac };

    void command(unsigned char byte, Output& out);
    void subByte(unsigned char byte, Output& out);
    void negotiate(unsigned char verb, unsigned char option, Output& out);
    void subnegotiation(Output& out);
    void comPort(unsigned char code, std::string_view value, Output& out);
    void countCommand(Output& out);
    void fail(Output& out, std::string text);
    std::string lineSettings() const;

    Mode mode_;
    State state_ = State::Data;
    unsigned char verb_ = 0;
    std::string sub_;
    bool crBefore_ = false;   // the last data byte was a CR (NVT's CR NUL before binary)
    int commandsWithoutData_ = 0;
    std::array<Option, 256> options_{};
    bool baud_ = false, dataSize_ = false, parity_ = false, stopSize_ = false;
    bool dtr_ = false, rts_ = false;
    int modemState_ = -1;     // the last NOTIFY-MODEMSTATE, noted on change only
    std::string failure_;
};

}  // namespace lumivox
