// What the text-composition and layout benchmarks share: the input of a given size made of one
// receipt per 4 KB, the measured composition of it by a text part with its counters (input and
// output size, bytes allocated against the output, time per KB), and a sideways block of it laid
// out by a rotation part. It brings the allocation counter with it, so, like that, exactly one
// source of a program includes it.
#pragma once

#include "bench/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace bench {

// `kilobytes / 4` receipts, numbered from 1.
template <typename MakeReceipt>
std::string receiptsOf(std::size_t kilobytes, MakeReceipt receipt)
{
    std::string d;
    for (std::size_t n = 1; n <= kilobytes / 4; ++n) d += receipt(static_cast<int>(n));
    return d;
}

// The input's size and the time per KB of input, as every layout and composition reports them.
inline void reportPerKB(benchmark::State& state, std::size_t inputBytes)
{
    const double kb = static_cast<double>(inputBytes) / 1024.0;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(inputBytes));
    state.counters["input_bytes"] = static_cast<double>(inputBytes);
    state.counters["time_per_KB"] =
        benchmark::Counter(kb, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// One sideways block of the input laid out by a rotation part, again and again (another rotation
// drops the block first); the block's size and the time per KB reported. Returns the block's size.
template <typename Rotate, typename Input>
std::size_t measureSidewaysBlock(benchmark::State& state, Rotate& rotate, const Input& input)
{
    std::size_t blockBytes = 0;
    for (auto _ : state) {
        rotate.SetRotation(1);
        rotate.SetRotation(257);
        rotate.AddPrintData(input);
        blockBytes = rotate.Block().size();
        benchmark::DoNotOptimize(rotate.Block().data());
    }
    state.counters["block_bytes"] = static_cast<double>(blockBytes);
    reportPerKB(state, input.size());
    return blockBytes;
}

// `text.MakePrintData(input, record)` measured, with the counters every composition reports.
template <typename Text, typename Input, typename Record>
void measureComposition(benchmark::State& state, Text& text, const Input& input, const Record& record)
{
    std::size_t outputBytes = 0;
    std::size_t allocated = 0;
    for (auto _ : state) {
        Record info = record;
        const std::size_t before = g_allocatedBytes.load(std::memory_order_relaxed);
        auto out = text.MakePrintData(input, info);
        allocated = g_allocatedBytes.load(std::memory_order_relaxed) - before;
        outputBytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    reportPerKB(state, input.size());
    state.counters["output_bytes"] = static_cast<double>(outputBytes);
    state.counters["allocated_bytes"] = static_cast<double>(allocated);
    state.counters["allocated_per_output"] = static_cast<double>(allocated) / static_cast<double>(outputBytes);
}

}   // namespace bench
