// The receive buffer fed in chunks whose sizes come from the input.
//
// Input: byte 0 is the largest chunk (1 ... 256 bytes), byte 1 seeds the
// chunk sizes, byte 2 sets the buffer's size bound (16 ... 4096 bytes, so a
// short stream reaches it). The rest is the byte stream of the line.
//
// After every chunk: the buffer stays within its bound, and every frame cut is
// well-formed. At the end: the frames are exactly those a simple marker scan
// finds in the whole stream; only a frame longer than the bound may be lost.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "protocol/framing.h"

using namespace lumivox;

namespace {

struct ScannedFrame {
    ReplyFrame frame;
    std::size_t wireLength = 0;
};

// Every start marker whose next marker is an end marker makes a frame: tag
// the first three bytes behind it (fewer if the end comes sooner), payload
// the rest up to the end marker.
std::vector<ScannedFrame> scanFrames(std::string_view stream)
{
    std::vector<ScannedFrame> frames;
    std::size_t openStart = std::string_view::npos;
    std::size_t nextStart = stream.find(kStartMarker);
    std::size_t nextEnd = stream.find(kEndMarker);
    while (nextStart != std::string_view::npos || nextEnd != std::string_view::npos) {
        // The two markers cannot overlap, so the nearer one comes first.
        if (nextStart < nextEnd) {
            openStart = nextStart;
            nextStart = stream.find(kStartMarker, nextStart + kStartMarker.size());
            continue;
        }
        const std::size_t i = nextEnd;
        if (openStart != std::string_view::npos) {
            const std::string_view inner =
                stream.substr(openStart + kStartMarker.size(), i - openStart - kStartMarker.size());
            ScannedFrame f;
            f.frame.tag = std::string(inner.substr(0, 3));
            f.frame.payload = std::string(inner.substr(std::min<std::size_t>(3, inner.size())));
            f.wireLength = i + kEndMarker.size() - openStart;
            frames.push_back(std::move(f));
        }
        openStart = std::string_view::npos;
        nextEnd = stream.find(kEndMarker, i + kEndMarker.size());
    }
    return frames;
}

bool wellFormed(const ReplyFrame& f)
{
    const auto holdsMarker = [](const std::string& s) {
        return s.find(kStartMarker) != std::string::npos || s.find(kEndMarker) != std::string::npos;
    };
    return f.tag.size() <= 3 && (f.payload.empty() || f.tag.size() == 3) && !holdsMarker(f.tag + f.payload);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    const std::size_t maxChunk = std::size_t(data[0]) + 1;
    uint32_t state = 0x9e3779b9u ^ data[1];
    const std::size_t limit = (std::size_t(data[2]) + 1) * 16;
    const std::string stream(reinterpret_cast<const char*>(data + 3), size - 3);

    ReceiveBuffer buffer(limit);
    std::vector<ReplyFrame> cut;
    for (std::size_t at = 0; at < stream.size();) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const std::size_t n = std::min(stream.size() - at, 1 + state % maxChunk);
        buffer.append(std::string_view(stream).substr(at, n));
        at += n;
        for (ReplyFrame& f : buffer.cutAll()) {
            FUZZ_CHECK(wellFormed(f));
            cut.push_back(std::move(f));
        }
        FUZZ_CHECK(buffer.bytes().size() <= limit);
    }

    // The frames cut are the scanned ones, in order; a scanned frame too long
    // for the buffer may be missing, nothing else.
    std::size_t next = 0;
    for (const ScannedFrame& s : scanFrames(stream)) {
        if (next < cut.size() && cut[next] == s.frame)
            ++next;
        else
            FUZZ_CHECK(s.wireLength > limit);
    }
    FUZZ_CHECK(next == cut.size());
    return 0;
}
