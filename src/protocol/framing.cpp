#include "protocol/framing.h"

#include <algorithm>

#include "core/numbers.h"

namespace lumivox {

std::string ReplyFrame::wire() const
{
    std::string out;
    out.reserve(kStartMarker.size() + tag.size() + payload.size() + kEndMarker.size());
    out.append(kStartMarker).append(tag).append(payload).append(kEndMarker);
    return out;
}

void ReceiveBuffer::append(std::string_view bytes)
{
    if (head_ > 0) {
        bytes_.erase(0, head_);
        startFrom_ -= std::min(startFrom_, head_);
        endFrom_ -= std::min(endFrom_, head_);
        head_ = 0;
    }
    bytes_.append(bytes);
}

void ReceiveBuffer::clear()
{
    bytes_.clear();
    head_ = startFrom_ = endFrom_ = 0;
}

namespace {

// The next marker at or after from; remembers where the next search may
// begin (a marker cut off at the end of the bytes is searched again).
std::size_t findMarker(const std::string& bytes, std::string_view marker, std::size_t& from)
{
    const std::size_t at = bytes.find(marker, from);
    if (at != std::string::npos)
        from = at;
    else if (bytes.size() >= marker.size())
        from = std::max(from, bytes.size() - (marker.size() - 1));
    return at;
}

// The last marker in bytes. Looks for its first character and compares only
// there: a compare at every position costs far more on a long noisy rest.
std::size_t findLastMarker(std::string_view bytes, std::string_view marker)
{
    if (bytes.size() < marker.size())
        return std::string_view::npos;
    for (std::size_t from = bytes.size() - marker.size();;) {
        const std::size_t at = bytes.rfind(marker.front(), from);
        if (at == std::string_view::npos || bytes.compare(at, marker.size(), marker) == 0)
            return at;
        if (at == 0)
            return std::string_view::npos;
        from = at - 1;
    }
}

}  // namespace

std::size_t ReceiveBuffer::findStart()
{
    startFrom_ = std::max(startFrom_, head_);
    return findMarker(bytes_, kStartMarker, startFrom_);
}

std::size_t ReceiveBuffer::findEnd()
{
    endFrom_ = std::max(endFrom_, head_);
    return findMarker(bytes_, kEndMarker, endFrom_);
}

std::size_t ReceiveBuffer::bound()
{
    if (head_ == bytes_.size()) {
        clear();
        return 0;
    }
    const std::size_t size = bytes_.size() - head_;
    if (size <= limit_)
        return 0;
    const std::size_t lastStart = findLastMarker(bytes(), kStartMarker);
    if (lastStart != std::string::npos && size - lastStart <= limit_) {
        head_ += lastStart;
        return lastStart;
    }
    // No usable start marker: keep only a tail that may hold the beginning of
    // a marker split across two reads.
    const std::size_t kept = kStartMarker.size() - 1;
    head_ = bytes_.size() - kept;
    return size - kept;
}

CutResult ReceiveBuffer::cut()
{
    CutResult result;
    for (;;) {
        const std::size_t start = findStart();
        const std::size_t end = start == std::string::npos ? std::string::npos : findEnd();
        if (start == std::string::npos || end == std::string::npos) {
            // Every complete frame is out; what is left may be bounded.
            result.droppedBytes = bound();
            return result;
        }
        if (end < start) {
            head_ = start;
            result.discardedStray = true;
            continue;
        }
        // A start marker between start and end means the first frame lost its
        // end marker: its remains go, the later frame is kept.
        const std::size_t restart =
            std::string_view(bytes_).substr(0, end).find(kStartMarker, start + kStartMarker.size());
        if (restart != std::string_view::npos) {
            head_ = restart;
            result.discardedStray = true;
            continue;
        }
        const std::size_t tagAt = start + kStartMarker.size();
        const std::size_t payloadAt = tagAt + 3;
        ReplyFrame frame;
        frame.tag = bytes_.substr(tagAt, std::min<std::size_t>(3, end - tagAt));
        if (end > payloadAt)
            frame.payload = bytes_.substr(payloadAt, end - payloadAt);
        head_ = end + kEndMarker.size();
        result.frame = std::move(frame);
        return result;
    }
}

std::vector<ReplyFrame> ReceiveBuffer::cutAll(int* discarded)
{
    std::vector<ReplyFrame> frames;
    for (;;) {
        CutResult r = cut();
        if (r.discardedStray && discarded)
            ++*discarded;
        if (!r.frame)
            return frames;
        frames.push_back(std::move(*r.frame));
    }
}

ParsedNumbers ParseNumberList(std::string& payload)
{
    ParsedNumbers parsed;
    for (int k = 0; k < kPayloadNumberCount; ++k) {
        const std::size_t comma = payload.find(',');
        if (comma == std::string::npos)
            break;
        const std::string text = payload.substr(0, comma);
        payload.erase(0, comma + 1);
        const std::optional<int32_t> value = parseDecimal(text);
        if (!value) {
            parsed.ok = false;
            parsed.badText = text;
            return parsed;
        }
        parsed.numbers[k] = *value;
    }
    return parsed;
}

}  // namespace lumivox
