// A display window on device core B's double. Goals: DisplayText of a 20-character line that
// scrolls a 1024 x 1024 window at most 15 ms a call, the window's buffers (cells and backup) at
// most 64 MiB; RenderViewport of a full 13 x 44 viewport at most 200 us (RenderAFullViewport; and
// RedrawAFullViewport: RefreshWindow, the picture and its framing handed to the double). The double's delivery waits run on a clock a
// thousand times faster than real time, so the figures are the window's own work.
#include "graphicdisplay/CDispWindow.h"
#include "outside/IoCoreB/include/IoCoreBDouble.h"
#include "platform/base/Clock.h"
#include "platform/registry/Registry.h"
#include "platform/testing/PlatformTesting.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace graphicdisplay;

// The service object's port-event receiver as far as the output path needs it.
class Receiver : public CSoBase {
public:
    Receiver() : CSoBase(std::span<const plat::com::DispatchEntry>(), this) {}
    void PMSendEvent(LONG kind, LONG value1, LONG outputId, LONG) override
    {
        if (m_output) m_output->UpdateSlot(outputId, kind, value1);
    }
    COutputDisp* m_output = nullptr;
};

struct Display {
    plat::testing::MachineRoot root{"display-bench"};
    plat::ScaledClock clock{1000.0};
    plat::ScopedClock scope{clock};
    Receiver* receiver = new Receiver();
    std::unique_ptr<COutputDisp> output = std::make_unique<COutputDisp>(nullptr);
    CCommonProperty properties;
    CDispLayout layout;
    CDispFont fonts{437};
    std::unique_ptr<CDispWindow> window;

    Display(LONG vpRows, LONG vpColumns, LONG rows, LONG columns)
    {
        iocore::fake::FakePrinter::resetAll();
        plat::resetRegistry();
        HKEY key = nullptr;
        RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\LineDisplay\\LD1", 0, nullptr,
                        0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
        const std::u16string port = u"COM1";
        RegSetValueExW(key, u"Port", 0, REG_SZ, reinterpret_cast<const BYTE*>(port.c_str()),
                       static_cast<DWORD>((port.size() + 1) * 2));
        RegCloseKey(key);
        receiver->m_output = output.get();
        LONG ext = 0;
        output->InitPort(u"LineDisplay\\LD1", CSoPort::ModeDisplay, static_cast<CSoBase*>(receiver), &ext);
        output->Claim(1000);
        output->Enable(31);
        output->SetCharacterSet(437, "437");
        layout.SetLayout(20);
        window = std::make_unique<CDispWindow>();
        window->Create(0, 0, vpRows, vpColumns, rows, columns, &properties, output.get(), &fonts, &layout);
        window->Open(0);
    }
    ~Display()
    {
        window.reset();
        output->Release();
        output->ExitPort();
        receiver->m_output = nullptr;
        output.reset();
        receiver->Release();
    }
};

void DisplayTextScrollsALargeWindow(benchmark::State& state)
{
    Display d(13, 44, 1024, 1024);
    d.window->SetPropertyNumber(5005, 1023);   // the last row: every line scrolls the window
    const std::string line = "01234567890123456789\n";
    for (auto _ : state) {
        const LONG rc = d.window->DisplayText(reinterpret_cast<const BYTE*>(line.data()),
                                              static_cast<LONG>(line.size()), 0);
        benchmark::DoNotOptimize(rc);
    }
    size_t cells = 0;
    for (const CDispWindow::Row& row : d.window->Cells()) cells += row.capacity();
    // The cells and their backup copy.
    state.counters["buffers_MiB"] = 2.0 * static_cast<double>(cells * sizeof(CDispData)) / (1024.0 * 1024.0);
}
BENCHMARK(DisplayTextScrollsALargeWindow)->Unit(benchmark::kMillisecond);

void RedrawAFullViewport(benchmark::State& state)
{
    Display d(13, 44, 13, 44);
    const std::string text(13 * 44, 'W');
    d.window->DisplayText(reinterpret_cast<const BYTE*>(text.data()), static_cast<LONG>(text.size()), 0);
    for (auto _ : state) benchmark::DoNotOptimize(d.window->RefreshWindow());
}
BENCHMARK(RedrawAFullViewport)->Unit(benchmark::kMicrosecond);

// RenderViewport alone: the viewport's picture from the cells, without the send.
void RenderAFullViewport(benchmark::State& state)
{
    Display d(13, 44, 13, 44);
    const std::string text(13 * 44, 'W');
    d.window->DisplayText(reinterpret_cast<const BYTE*>(text.data()), static_cast<LONG>(text.size()), 0);
    CStringEx out;
    for (auto _ : state) {
        out.clear();
        benchmark::DoNotOptimize(d.window->RenderViewport(out));
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(RenderAFullViewport)->Unit(benchmark::kMicrosecond);

}   // namespace

BENCHMARK_MAIN();
