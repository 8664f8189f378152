// What a serial device server on the network sends, fed to the Telnet
// decoder in chunks whose sizes come from the input.
//
// Input: byte 0 bit 7 picks raw TCP (set) or RFC 2217; bits 0 ... 6 are the
// largest chunk - 1; byte 1 seeds the chunk sizes. The rest is the server's
// byte stream.
//
// Raw: every byte comes through as it was. RFC 2217: the data is never more
// than what came, the replies stay within a few bytes per byte received (no
// storm is amplified), a failure is final, and whatever state the stream left
// the codec in, data it encodes comes back whole through a codec that agreed
// to binary mode.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "net/telnet_codec.h"

using namespace lumivox;

namespace {

// ser2net's offers: go-aheads, echo off, binary both ways, the serial port
// option.
constexpr char kGreetingBytes[] = "\xff\xfb\x03\xff\xfd\x03\xff\xfb\x01\xff\xfe\x01"
                                  "\xff\xfd\x00\xff\xfb\x00\xff\xfd\x2c";
const std::string kGreeting(kGreetingBytes, sizeof kGreetingBytes - 1);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const bool raw = (data[0] & 0x80) != 0;
    const std::size_t largest = (data[0] & 0x7f) + 1u;
    unsigned seed = data[1];
    const std::string_view stream(reinterpret_cast<const char*>(data) + 2, size - 2);

    TelnetCodec codec(raw ? TelnetCodec::Mode::Raw : TelnetCodec::Mode::Rfc2217);
    const std::string hello = codec.start();
    FUZZ_CHECK(raw == hello.empty());
    std::string received, replies, failure;
    for (std::size_t at = 0; at < stream.size();) {
        seed = seed * 1103515245u + 12345u;
        const std::size_t chunk = std::min<std::size_t>(stream.size() - at, 1 + (seed >> 16) % largest);
        const TelnetCodec::Output out = codec.receive(stream.substr(at, chunk));
        at += chunk;
        received += out.data;
        replies += out.reply;
        if (!failure.empty())
            FUZZ_CHECK(out.failure == failure && out.data.empty() && out.reply.empty());
        failure = out.failure;
        FUZZ_CHECK(codec.failed() == !failure.empty());
    }

    if (raw) {
        FUZZ_CHECK(received == stream);
        FUZZ_CHECK(codec.encode(stream) == stream);
        return 0;
    }
    FUZZ_CHECK(received.size() <= stream.size());
    // The line's settings go out once (about 60 bytes); a signature asked
    // for costs 14 bytes for 6 received; every other answer 3 for 3.
    FUZZ_CHECK(replies.size() <= 100 + 3 * stream.size());

    // Data the codec encodes survives a peer that decodes it in binary mode.
    TelnetCodec peer(TelnetCodec::Mode::Rfc2217);
    peer.start();
    FUZZ_CHECK(peer.receive(kGreeting).failure.empty());
    FUZZ_CHECK(peer.binaryAgreed());
    const std::string encoded = codec.encode(stream);
    FUZZ_CHECK(encoded.size() >= stream.size() && encoded.size() <= 2 * stream.size());
    const TelnetCodec::Output back = peer.receive(encoded);
    FUZZ_CHECK(back.failure.empty() && back.data == stream);
    return 0;
}
