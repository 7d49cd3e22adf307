// The line display's graphic window at its widest, 64 x 4096 dots behind a 64 x 256 viewport.
// Goals: one line of DisplayText (that scrolls the window's cells once the window is full),
// with its backup and the redraw of the viewport, under 2 ms; the cells and their backup under
// 8 MiB (the counter cells_and_backup_bytes). The blocks go to a sink that only counts them, so
// the figures are the window's own work.
#include "linedisplay/output/CGraphicWindow.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace linedisplay;

class CountingSink : public DisplaySink {
public:
    LONG Output(const CStringEx& bytes, LONG, LONG& extended) override
    {
        extended = 0;
        sent += bytes.size();
        return 0;
    }
    LONG SetBlinkState(LONG, LONG) override { return 0; }
    LONG CharacterSet() const override { return 437; }
    void RegisterMarqueeArea(LONG, LONG) override {}
    LONG MinimumMarqueeWait() const override { return 0; }
    size_t sent = 0;
};

void DisplayTextLineWithRedraw(benchmark::State& state)
{
    CountingSink sink;
    CGraphicWindow window;
    window.SetSharedObjects(1, 0, 0);
    if (window.Create(0, 0, 64, 256, 64, 4096, sink, 1) != 0 || window.Initialize(1) != 0) {
        state.SkipWithError("the window was not made");
        return;
    }
    // 40 characters of 8 dots and a line feed: four lines fill the window, each later one scrolls.
    const std::string line = "\x1B|rvCTOTAL\x1B|NC    12.34 EUR  CARD ****1234 OK\r\n";
    const auto* data = reinterpret_cast<const BYTE*>(line.data());
    for (auto _ : state) {
        if (window.DisplayText(data, static_cast<LONG>(line.size()), 0) != 0 || window.RefreshWindow() != 0) {
            state.SkipWithError("DisplayText failed");
            break;
        }
    }
    state.counters["cells_and_backup_bytes"] = static_cast<double>(window.cellBytes());
    state.counters["sent_bytes_per_call"] =
        benchmark::Counter(static_cast<double>(sink.sent), benchmark::Counter::kAvgIterations);
    window.Destroy();
}
BENCHMARK(DisplayTextLineWithRedraw)->Unit(benchmark::kMicrosecond);

}   // namespace

BENCHMARK_MAIN();
