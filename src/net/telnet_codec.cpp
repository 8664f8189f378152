/*
 * Splits the byte stream from a serial device server into the controller's data, immediate
 * replies, trace notes and a failure text, with a per-byte state machine (Data, Iac, Verb, Sub,
 * SubIac) that keeps its state across receive() calls. start() offers binary mode and the serial
 * port option. Once the server sends DO COM-PORT-OPTION, the line settings go into the same reply.
 * The server's confirmations set the flags that lineSettingsConfirmed() and modemLinesConfirmed()
 * read. A failure is sticky: the first text is kept and every later receive() only repeats it.
 */
#include "net/telnet_codec.h"

#include <cstdio>
#include <initializer_list>

namespace lumivox {

namespace {

// Telnet command bytes; IAC (255) introduces every command, so a data byte 255 must travel
// doubled.
constexpr unsigned char kIac = 255, kDont = 254, kDo = 253, kWont = 252, kWill = 251, kSb = 250, kSe = 240;
constexpr unsigned char kBinary = 0, kSuppressGoAhead = 3, kComPort = 44;

// COM-PORT-OPTION commands of the client; the server answers each with its
// code + 100.
constexpr unsigned char kSignature = 0, kSetBaud = 1, kSetDataSize = 2, kSetParity = 3, kSetStopSize = 4,
                        kSetControl = 5, kNotifyLineState = 6, kNotifyModemState = 7, kFlowSuspend = 8,
                        kFlowResume = 9;
// Server replies carry the client code plus 100, so a baud confirmation arrives as code 101.
constexpr unsigned char kServer = 100;
constexpr unsigned char kDataBits = 8, kParityNone = 1, kStopOne = 1;
constexpr unsigned char kControlXonXoff = 2, kControlDtrOn = 8, kControlDtrOff = 9, kControlRtsOn = 11,
                        kControlRtsOff = 12;

// Sent as our signature when the server asks for it with an empty SIGNATURE.
constexpr const char* kSignatureText = "Lumivox";

// What we do and let the server do: binary both ways, the serial port
// option ourselves, and no go-aheads, which cost nothing to agree to.
bool wantUs(unsigned char option)
{
    // Options we agree to perform on a server DO; any other gets a single WONT.
    return option == kBinary || option == kComPort || option == kSuppressGoAhead;
}

bool wantHim(unsigned char option)
{
    // COM-PORT-OPTION is left out: the client performs it, so a server's WILL COM-PORT-OPTION is
    // refused with DONT.
    return option == kBinary || option == kSuppressGoAhead;
}

std::string sequence(std::initializer_list<unsigned char> bytes)
{
    // Example: {kIac, kDo, kBinary} gives the bytes 255 253 0.
    return std::string(bytes.begin(), bytes.end());
}

// IAC SB COM-PORT-OPTION code value IAC SE, IAC in value doubled.
std::string comPortCommand(unsigned char code, std::string_view value)
{
    // Example: code kSetDataSize with value "\x08" gives 255 250 44 2 8 255 240.
    std::string out = sequence({kIac, kSb, kComPort, code});
    for (const char c : value) {
        out += c;
        if (static_cast<unsigned char>(c) == kIac)
            out += c;
    }
    return out + sequence({kIac, kSe});
}

std::string number(long long n)
{
    return std::to_string(n);
}

std::string optionName(unsigned char option)
{
    switch (option) {
    case kBinary:
        return "BINARY";
    // ECHO only gets a name for the trace; wantUs and wantHim refuse it.
    case 1:
        return "ECHO";
    case kSuppressGoAhead:
        return "SGA";
    case kComPort:
        return "COM-PORT-OPTION";
    default:
        // Other options show their number, e.g. "Option 24".
        return "Option " + number(option);
    }
}

// A text from the server, for the trace: printable ASCII, the rest as \xNN.
std::string printable(std::string_view text)
{
    std::string out;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        // A backslash is escaped too, as \x5C, so a server text cannot fake an escape in the
        // trace.
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out += ch;
        } else {
            char escaped[8];
            // "\xFF" plus the terminator needs five of the eight bytes.
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        }
    }
    return out;
}

// Appended to failures that suggest no RFC 2217 server answers at the address.
const std::string kCheckAddress = " Bitte pr\u00fcfen Sie, ob unter dieser Adresse ein serieller Ger\u00e4teserver mit "
                                  "RFC 2217 antwortet.";

}  // namespace

TelnetCodec::TelnetCodec(Mode mode) : mode_(mode) {}

std::string TelnetCodec::start()
{
    // Raw mode negotiates nothing.
    if (mode_ == Mode::Raw)
        return {};
    // WantYes records that we asked, so the server's matching DO or WILL is taken without a second
    // reply.
    options_[kBinary].us = Side::WantYes;
    options_[kBinary].him = Side::WantYes;
    options_[kComPort].us = Side::WantYes;
    // Sends IAC WILL BINARY, IAC DO BINARY, IAC WILL COM-PORT-OPTION; SGA is not offered, only
    // accepted.
    return sequence({kIac, kWill, kBinary, kIac, kDo, kBinary, kIac, kWill, kComPort});
}

std::string TelnetCodec::lineSettings() const
{
    // The baud goes big-endian: 9600 is 0x00002580, the bytes 00 00 25 80.
    const char baud[4] = {static_cast<char>(kBaud >> 24), static_cast<char>((kBaud >> 16) & 0xff),
                          static_cast<char>((kBaud >> 8) & 0xff), static_cast<char>(kBaud & 0xff)};
    // The order RFC 2217 recommends, then the controls the serial port sets
    // too: XON/XOFF, DTR and RTS.
    return comPortCommand(kSetBaud, std::string_view(baud, 4)) + comPortCommand(kSetDataSize, "\x08") +
           comPortCommand(kSetParity, "\x01") + comPortCommand(kSetStopSize, "\x01") +
           comPortCommand(kSetControl, "\x02") + comPortCommand(kSetControl, "\x08") +
           comPortCommand(kSetControl, "\x0b");
}

std::string TelnetCodec::encode(std::string_view data) const
{
    std::string out;
    out.reserve(data.size());
    for (const char c : data) {
        out += c;
        // Raw mode passes 255 through single.
        if (mode_ == Mode::Rfc2217 && static_cast<unsigned char>(c) == kIac)
            out += c;
    }
    return out;
}

bool TelnetCodec::binaryAgreed() const
{
    // Both directions must have reached Yes; WantYes, before the server's answer, does not count.
    return mode_ == Mode::Raw || (options_[kBinary].us == Side::Yes && options_[kBinary].him == Side::Yes);
}

bool TelnetCodec::lineSettingsConfirmed() const
{
    // comPort() sets each flag only when the server echoes exactly the value asked for.
    return mode_ == Mode::Raw || (baud_ && dataSize_ && parity_ && stopSize_);
}

bool TelnetCodec::modemLinesConfirmed() const
{
    // dtr_ and rts_ only ever turn true.
    return mode_ == Mode::Raw || (dtr_ && rts_);
}

void TelnetCodec::fail(Output& out, std::string text)
{
    // The first failure wins, so the caller sees the earliest cause.
    if (failure_.empty())
        failure_ = std::move(text);
    out.failure = failure_;
}

void TelnetCodec::countCommand(Output& out)
{
    // receive() resets the counter on every data byte; the 65th command in a row fails.
    if (++commandsWithoutData_ > kMaxCommandsWithoutData)
        fail(out, "Der Server sendet nur Telnet-Verhandlungen und keine Daten (mehr als " +
                      number(kMaxCommandsWithoutData) + " in Folge)." + kCheckAddress);
}

TelnetCodec::Output TelnetCodec::receive(std::string_view bytes)
{
    Output out;
    // Once failed, no byte is parsed and each call returns the same failure.
    if (failed()) {
        out.failure = failure_;
        return out;
    }
    if (mode_ == Mode::Raw) {
        // Raw mode copies the bytes as they are: no reply, notes or failure.
        out.data.assign(bytes);
        return out;
    }
    auto data = [&](unsigned char c) {
        // Before binary mode the server may send a CR as CR NUL.
        if (options_[kBinary].him != Side::Yes && crBefore_ && c == 0) {
            crBefore_ = false;
            return;
        }
        crBefore_ = c == '\r';
        out.data += static_cast<char>(c);
        // Any data byte, an escaped 255 too, restarts the count.
        commandsWithoutData_ = 0;
    };
    // A failure stops parsing mid-buffer and drops the rest; otherwise a command split across
    // reads resumes from state_.
    for (std::size_t i = 0; i < bytes.size() && !failed(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        switch (state_) {
        case State::Data:
            if (c == kIac)
                state_ = State::Iac;
            else
                data(c);
            break;
        case State::Iac:
            state_ = State::Data;
            // IAC IAC is the data byte 255.
            if (c == kIac)
                data(c);
            else
                command(c, out);
            break;
        case State::Verb:
            state_ = State::Data;
            // Each negotiation counts toward the limit before it is acted on.
            countCommand(out);
            if (!failed())
                negotiate(verb_, c, out);
            break;
        case State::Sub:
            if (c == kIac)
                state_ = State::SubIac;
            else
                subByte(c, out);
            break;
        case State::SubIac:
            // IAC IAC inside a subnegotiation is one value byte 255.
            if (c == kIac) {
                state_ = State::Sub;
                subByte(c, out);
            } else if (c == kSe) {
                state_ = State::Data;
                // sub_ holds the option, code and value without the IAC SB and IAC SE framing.
                subnegotiation(out);
                sub_.clear();
            } else {
                // Cut short without SE: what follows IAC is a command of its own.
                sub_.clear();
                state_ = State::Data;
                command(c, out);
            }
            break;
        }
    }
    return out;
}

void TelnetCodec::subByte(unsigned char byte, Output& out)
{
    // With 64 bytes stored the next byte fails and is not kept.
    if (sub_.size() >= kMaxSubnegotiation)
        fail(out, "Der Server sendet Unsinn: eine Telnet-Unterverhandlung von mehr als " +
                      number(kMaxSubnegotiation) + " Byte." + kCheckAddress);
    else
        sub_ += static_cast<char>(byte);
}

void TelnetCodec::command(unsigned char byte, Output& out)
{
    // The option byte follows in state Verb.
    if (byte == kWill || byte == kWont || byte == kDo || byte == kDont) {
        verb_ = byte;
        state_ = State::Verb;
        return;
    }
    if (byte == kSb) {
        // Clears what an earlier subnegotiation cut short may have left.
        sub_.clear();
        state_ = State::Sub;
        return;
    }
    // NOP, GA, DM, a stray SE or a byte that is no command: nothing to do,
    // but no data either.
    countCommand(out);
}

void TelnetCodec::negotiate(unsigned char verb, unsigned char option, Output& out)
{
    // options_ has 256 entries, so any option byte indexes it.
    Option& o = options_[option];
    const std::string name = optionName(option);
    switch (verb) {
    case kWill:
        // A repeated WILL for an option already on draws no reply, so a looping server gets no
        // answers back.
        if (o.him == Side::Yes)
            return;
        // Taken when we asked or want it; DO goes out only if we had not asked, as our earlier DO
        // already answers.
        if (o.him == Side::WantYes || wantHim(option)) {
            if (o.him == Side::No)
                out.reply += sequence({kIac, kDo, option});
            o.him = Side::Yes;
            out.notes.push_back("Telnet: Server WILL " + name + ", angenommen");
        } else if (!o.refusedHim) {
            o.refusedHim = true;
            out.reply += sequence({kIac, kDont, option});
            out.notes.push_back("Telnet: Server WILL " + name + ", abgelehnt");
        }
        return;
    case kWont: {
        if (o.him == Side::No)
            return;
        // A WONT answering our own DO needs no DONT; an unasked switch-off is acknowledged.
        const bool asked = o.him == Side::WantYes;
        o.him = Side::No;
        if (!asked)
            out.reply += sequence({kIac, kDont, option});
        out.notes.push_back("Telnet: Server WONT " + name);
        // Without binary mode bytes above 127 in motor names would arrive garbled, so the
        // connection fails.
        if (option == kBinary)
            fail(out, "Der Server \u00fcbertr\u00e4gt nicht im Telnet-Bin\u00e4rmodus; Motornamen mit Umlauten "
                      "k\u00e4men verf\u00e4lscht an." + kCheckAddress);
        return;
    }
    case kDo:
        if (o.us == Side::Yes)
            return;
        if (o.us == Side::WantYes || wantUs(option)) {
            if (o.us == Side::No)
                out.reply += sequence({kIac, kWill, option});
            o.us = Side::Yes;
            out.notes.push_back("Telnet: Server DO " + name + ", angenommen");
            // The line settings follow our WILL in the same reply, whichever side started.
            if (option == kComPort)
                out.reply += lineSettings();
        } else if (!o.refusedUs) {
            o.refusedUs = true;
            out.reply += sequence({kIac, kWont, option});
            out.notes.push_back("Telnet: Server DO " + name + ", abgelehnt");
        }
        return;
    case kDont: {
        if (o.us == Side::No)
            return;
        // Mirrors WONT for our side: a DONT answering our WILL needs no WONT.
        const bool asked = o.us == Side::WantYes;
        o.us = Side::No;
        if (!asked)
            out.reply += sequence({kIac, kWont, option});
        out.notes.push_back("Telnet: Server DONT " + name);
        if (option == kBinary)
            fail(out, "Der Server nimmt nichts im Telnet-Bin\u00e4rmodus an; Motornamen mit Umlauten k\u00e4men "
                      "verf\u00e4lscht an." + kCheckAddress);
        else if (option == kComPort)
            fail(out, "Der Server beherrscht RFC 2217 nicht (er lehnt die Einstellung der seriellen Schnittstelle "
                      "ab). Bitte pr\u00fcfen Sie, ob sein Port auf RFC 2217 eingestellt ist; sonst die Adresse mit "
                      "tcp:// statt rfc2217:// angeben.");
        return;
    }
    default:
        return;
    }
}

void TelnetCodec::subnegotiation(Output& out)
{
    // An empty IAC SB IAC SE is ignored and not counted.
    if (sub_.empty())
        return;
    const auto option = static_cast<unsigned char>(sub_[0]);
    // Code 0 stands in when only the option byte came.
    const auto code = sub_.size() > 1 ? static_cast<unsigned char>(sub_[1]) : 0;
    // Line and modem state notifications are left out of the count, as a server may send them
    // without any data between.
    const bool notification =
        option == kComPort && (code == kServer + kNotifyLineState || code == kServer + kNotifyModemState);
    if (!notification)
        countCommand(out);
    if (failed())
        return;
    // Subnegotiations of other options, or without a code, are only noted.
    if (option != kComPort || sub_.size() < 2) {
        out.notes.push_back("Telnet: Unterverhandlung zu " + optionName(option) + " \u00fcbergangen");
        return;
    }
    // The value starts after the option and code bytes.
    comPort(code, std::string_view(sub_).substr(2), out);
}

void TelnetCodec::comPort(unsigned char code, std::string_view value, Output& out)
{
    // -1 for an empty value, so it matches no setting.
    const int first = value.empty() ? -1 : static_cast<unsigned char>(value[0]);
    // The server set its line otherwise than asked: the controller would not
    // understand it.
    auto refused = [&](const std::string& setting) {
        fail(out, "Der Server stellt seine serielle Schnittstelle auf " + setting +
                      " statt 9600 Baud 8N1 ein. Bitte pr\u00fcfen Sie, ob sie diese Einstellung beherrscht.");
    };
    // Confirmations 102 to 105 without a value are noted, not failed; the baud has its own length
    // check.
    if (code >= kServer + kSetDataSize && code <= kServer + kSetControl && first < 0) {
        out.notes.push_back("RFC 2217: Best\u00e4tigung " + number(code) + " ohne Wert \u00fcbergangen");
        return;
    }
    switch (code) {
    case kServer + kSignature:
        // An empty SIGNATURE from the server asks for ours; a non-empty one is the server's, noted
        // up to 40 bytes.
        if (value.empty())
            out.reply += comPortCommand(kSignature, kSignatureText);
        else
            out.notes.push_back("RFC 2217: Server-Kennung " + printable(value.substr(0, 40)));
        return;
    case kServer + kSetBaud: {
        if (value.size() < 4) {
            out.notes.push_back("RFC 2217: Baud-Best\u00e4tigung mit " + number(static_cast<long long>(value.size())) +
                                " Byte \u00fcbergangen");
            return;
        }
        std::uint32_t baud = 0;
        // Read big-endian; bytes after the fourth are ignored.
        for (int i = 0; i < 4; ++i)
            baud = (baud << 8) | static_cast<unsigned char>(value[i]);
        // Any other rate, e.g. 115200, fails and leaves baud_ false.
        if (baud != kBaud)
            return refused(number(baud) + " Baud");
        baud_ = true;
        out.notes.push_back("RFC 2217: " + number(baud) + " Baud best\u00e4tigt");
        return;
    }
    case kServer + kSetDataSize:
        if (first != kDataBits)
            return refused(number(first) + " Datenbits");
        dataSize_ = true;
        out.notes.push_back("RFC 2217: 8 Datenbits best\u00e4tigt");
        return;
    case kServer + kSetParity:
        if (first != kParityNone)
            return refused("Parit\u00e4t " + number(first));
        parity_ = true;
        out.notes.push_back("RFC 2217: keine Parit\u00e4t best\u00e4tigt");
        return;
    case kServer + kSetStopSize:
        if (first != kStopOne)
            return refused("Stoppbits " + number(first));
        stopSize_ = true;
        out.notes.push_back("RFC 2217: 1 Stoppbit best\u00e4tigt");
        return;
    case kServer + kSetControl:
        // ORed in, so a later confirmation of another control leaves an earlier DTR or RTS
        // confirmation standing.
        dtr_ = dtr_ || first == kControlDtrOn;
        rts_ = rts_ || first == kControlRtsOn;
        out.notes.push_back(std::string("RFC 2217: ") +
                            (first == kControlDtrOn     ? "DTR ein best\u00e4tigt"
                             : first == kControlRtsOn   ? "RTS ein best\u00e4tigt"
                             : first == kControlXonXoff ? "XON/XOFF best\u00e4tigt"
                             : first == kControlDtrOff  ? "DTR bleibt aus"
                             : first == kControlRtsOff  ? "RTS bleibt aus"
                                                        : "Steuerung " + number(first) + " gemeldet"));
        return;
    case kServer + kNotifyLineState:
        // Only the faults: the other bits (data ready, shift registers empty)
        // change all the time.
        if (first > 0 && (first & 0x9e) != 0)
            out.notes.push_back("RFC 2217: Leitungszustand" + std::string((first & 0x02) ? " \u00dcberlauf" : "") +
                                ((first & 0x04) ? " Parit\u00e4tsfehler" : "") +
                                ((first & 0x08) ? " Rahmenfehler" : "") + ((first & 0x10) ? " Break" : "") +
                                ((first & 0x80) ? " Zeit\u00fcberschreitung" : ""));
        return;
    case kServer + kNotifyModemState:
        // modemState_ starts at -1, so the first notification is always noted, later ones only on
        // change.
        if (first != modemState_) {
            modemState_ = first;
            out.notes.push_back("RFC 2217: Modemleitungen " + number(first));
        }
        return;
    case kServer + kFlowSuspend:
        // Flow control requests are only noted for the trace.
        out.notes.push_back("RFC 2217: Server bittet, das Senden anzuhalten");
        return;
    case kServer + kFlowResume:
        out.notes.push_back("RFC 2217: Server bittet, das Senden fortzusetzen");
        return;
    default:
        // Unknown codes are noted, not failed.
        out.notes.push_back("RFC 2217: Befehl " + number(code) + " \u00fcbergangen");
        return;
    }
}

}  // namespace lumivox
