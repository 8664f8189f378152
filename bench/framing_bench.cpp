// What cutting received bytes into frames costs per byte, for the chunk sizes
// a serial port delivers: a download's stream of frames, and a noisy line
// that sends 64 KB without ever ending a frame (the buffer's worst case).

#include <benchmark/benchmark.h>

#include <string>

#include "protocol/framing.h"

namespace {

using namespace lumivox;

std::string downloadStream()
{
    std::string stream;
    for (int i = 0; stream.size() < 24 * 1024; ++i)
        stream += ReplyFrame{"sfs", std::to_string(i % 7) + ",1,3,1,420,39,5,0,417,"}.wire();
    return stream;
}

std::string openFrameStream()
{
    return "start_sfs" + std::string(ReceiveBuffer::kLimit, 'x');
}

void cutInChunks(benchmark::State& state, const std::string& stream)
{
    const auto chunk = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        ReceiveBuffer buffer;
        std::size_t frames = 0;
        for (std::size_t at = 0; at < stream.size(); at += chunk) {
            buffer.append(std::string_view(stream).substr(at, chunk));
            frames += buffer.cutAll().size();
        }
        benchmark::DoNotOptimize(frames);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
}

void BM_Download(benchmark::State& state)
{
    static const std::string stream = downloadStream();
    cutInChunks(state, stream);
}

void BM_OpenFrame(benchmark::State& state)
{
    static const std::string stream = openFrameStream();
    cutInChunks(state, stream);
}

}  // namespace

BENCHMARK(BM_Download)->Arg(1)->Arg(16)->Arg(256);
BENCHMARK(BM_OpenFrame)->Arg(1)->Arg(16)->Arg(256);
BENCHMARK_MAIN();
