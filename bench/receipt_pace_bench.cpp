// Receipts at the printer's pace: 200 two-line receipts through PrintNormal on a claimed QV-C47II,
// through the service object that the control object creates by the component runtime, with
// OptionSendSync 0 and 1 and in the asynchronous mode, beside the same bytes written straight to
// the simulated printer's port in the same run (goal: each within 2 times that); and a second claim
// beside its exchange with the printer replayed straight (goal: within 3 times that).
//
// The printer is devsim in process, served on loopback. The bytes of the straight runs are the
// service's own: a relay between the service and the printer records the conversation of one
// receipt and of one claim (what went to the printer, then how many bytes came back before the
// next write), and the straight runs replay it on a connection of their own, waiting for each
// answer as the service did.
#include "bench/LoopbackRelay.h"
#include "platform/base/Strings.h"
#include "platform/com/Runtime.h"
#include "platform/opos/OposConstants.h"
#include "platform/opos/OposControl.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace bench;
using namespace plat::opos;
using Clock = std::chrono::steady_clock;

constexpr int kReceipts = 200;
constexpr LONG kAsyncMode = 8001;
const std::u16string kReceipt = u"Receipt line 1\nTOTAL 12.34\n";

// The installation: a machine root, the production module registered with regsvr, logical
// devices imported with reg (straight on the printer's port, and through the relay, for
// OptionSendSync 0 and 1), the QV-C47II served on loopback.
struct Installation : RelayedInstallation {
    Installation() : RelayedInstallation("receipt-pace-bench", "QV-C47II", 1)
    {
        if (!error.empty()) return;
        std::string reg = "Windows Registry Editor Version 5.00\r\n\r\n"
                          "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceInfo\\TALVO OPOS RXK]\r\n\r\n";
        for (int sync = 0; sync <= 1; ++sync)
            for (const auto& [name, port] : {std::pair<const char*, int>{"Direct", server->port()},
                                             std::pair<const char*, int>{"Relayed", relay->port()}})
                reg += plat::format(
                    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\%s%d]\r\n"
                    "@=\"SOTALVO.POSPrinter.140\"\r\n"
                    "\"DeviceName\"=\"QV-C47II\"\r\n"
                    "\"Port\"=\"TCP:127.0.0.1:%d\"\r\n"
                    "\"InternalVersion\"=dword:001e8480\r\n"
                    "\"OptionSendSync\"=dword:%08x\r\n\r\n",
                    name, sync, port, sync);
        if (!install("PrinterServiceA.so", reg)) return;
        // The first claim writes the printer's setting record and waits for its restart; the
        // runs measure the claims after it.
        ControlObject c;
        if (c.open(u"POSPrinter", u"Direct0") != OPOS_SUCCESS || c.claim(120000) != OPOS_SUCCESS) {
            error = "first claim failed";
            return;
        }
        c.release();
        c.close();
    }
    static Installation& get()
    {
        static Installation i;
        return i;
    }
};

// An open, claimed and enabled device; completions counted when the handler is set.
struct Claimed {
    ControlObject c;
    std::mutex mutex;
    std::condition_variable changed;
    int completions = 0;
    int awaited = 0;   // the count a waiter waits for: it is woken once, when that came
    bool ok = false;

    explicit Claimed(const std::u16string& name)
    {
        c.setEventHandler([this](const OposEvent& e) {
            if (e.kind != OposEvent::Kind::OutputComplete) return;
            bool reached = false;
            {
                std::lock_guard<std::mutex> lock(mutex);
                reached = ++completions == awaited;
            }
            if (reached) changed.notify_all();
        });
        ok = c.open(u"POSPrinter", name) == OPOS_SUCCESS && c.claim(20000) == OPOS_SUCCESS &&
             c.setDeviceEnabled(true) == OPOS_SUCCESS;
    }
    ~Claimed()
    {
        c.setDeviceEnabled(false);
        c.release();
        c.close();
    }
    LONG printNormal()
    {
        const plat::com::CallArg args[] = {2, kReceipt.c_str()};
        plat::com::Variant r;
        if (FAILED(c.call(u"PrintNormal", args, &r))) return OPOS_E_FAILURE;
        return r.asLong();
    }
    // Waits (bounded) until `n` completions came.
    bool waitCompletions(int n)
    {
        std::unique_lock<std::mutex> lock(mutex);
        awaited = n;
        return changed.wait_for(lock, std::chrono::seconds(60), [&] { return completions >= n; });
    }
};

bool ready(benchmark::State& state) { return bench::ready(state, Installation::get()); }

// One receipt's conversation as the service holds it with OptionSendSync `sync`.
const Conversation& receiptConversation(int sync)
{
    static Conversation recorded[2];
    Conversation& c = recorded[sync];
    if (c.empty()) {
        Installation& i = Installation::get();
        Claimed d(plat::toUtf16(plat::format("Relayed%d", sync)));
        if (d.ok && d.printNormal() == OPOS_SUCCESS) {   // the first one after a claim
            // What the service saw sent may still be passing the relay: it goes first.
            i.relay->record();
            i.relay->mark();
            if (d.printNormal() == OPOS_SUCCESS) c = i.relay->record();
        }
    }
    return c;
}

// A claim's conversation, a second claim.
const Conversation& claimConversation()
{
    static Conversation c;
    if (c.empty()) {
        Installation& i = Installation::get();
        ControlObject d;
        if (d.open(u"POSPrinter", u"Relayed0") == OPOS_SUCCESS) {
            i.relay->mark();
            if (d.claim(20000) == OPOS_SUCCESS) c = i.relay->record();
            d.release();
            d.close();
        }
    }
    return c;
}

// A run of receipts ends when the printer has taken and carried out every byte of it (bounded by a
// minute): without answers to wait for, a write only hands the bytes to the line.
bool printerTook(std::uint64_t from, size_t bytes)
{
    return Installation::get().printer->waitForBytesTaken(from + bytes, 60000);
}

void perReceipt(benchmark::State& state, double total, int64_t runs)
{
    state.counters["ms_per_receipt"] = total * 1000.0 / static_cast<double>(runs * kReceipts);
    state.counters["receipts_per_s"] = static_cast<double>(runs * kReceipts) / total;
}

void BM_ReceiptsThroughTheService(benchmark::State& state)
{
    if (!ready(state)) return;
    const int sync = static_cast<int>(state.range(0));
    const size_t bytes = bytesOf(receiptConversation(sync));
    if (bytes == 0) return state.SkipWithError("no receipt recorded");
    Claimed d(plat::toUtf16(plat::format("Direct%d", sync)));
    if (!d.ok) return state.SkipWithError("claim failed");
    std::uint64_t from = 0;
    const double total = timedRuns(
        state, [&] { from = Installation::get().printer->bytesTaken(); },
        [&]() -> const char* {
            for (int n = 0; n < kReceipts; ++n)
                if (d.printNormal() != OPOS_SUCCESS) return "PrintNormal failed";
            return printerTook(from, kReceipts * bytes) ? nullptr : "the printer did not take them";
        });
    if (total < 0) return;
    perReceipt(state, total, state.iterations());
}

void BM_ReceiptsAsynchronous(benchmark::State& state)
{
    if (!ready(state)) return;
    Claimed d(u"Direct0");
    if (!d.ok) return state.SkipWithError("claim failed");
    d.c.setPropertyNumber(kAsyncMode, 1);
    if (d.c.resultCode() != OPOS_SUCCESS) return state.SkipWithError("AsyncMode refused");
    int queued = 0;
    const double total = timedRuns(
        state, [] {},
        [&]() -> const char* {
            for (int n = 0; n < kReceipts; ++n, ++queued)
                if (d.printNormal() != OPOS_SUCCESS) return "PrintNormal failed";
            return d.waitCompletions(queued) ? nullptr : "the completions did not come";
        });
    if (total < 0) return;
    perReceipt(state, total, state.iterations());
}

void BM_ReceiptsStraightToThePort(benchmark::State& state)
{
    if (!ready(state)) return;
    const Conversation& receipt = receiptConversation(static_cast<int>(state.range(0)));
    if (receipt.empty()) return state.SkipWithError("no receipt recorded");
    const int fd = connectLoopback(Installation::get().server->port());
    if (fd < 0) return state.SkipWithError("no connection");
    const size_t bytes = bytesOf(receipt);
    size_t answers = 0;
    for (const Step& s : receipt) answers += s.back != 0;
    std::uint64_t from = 0;
    const double total = timedRuns(
        state, [&] { from = Installation::get().printer->bytesTaken(); },
        [&]() -> const char* {
            for (int n = 0; n < kReceipts; ++n)
                if (!replay(fd, receipt)) return "the printer did not answer";
            return printerTook(from, kReceipts * bytes) ? nullptr : "the printer did not take them";
        });
    ::close(fd);
    if (total < 0) return;
    perReceipt(state, total, state.iterations());
    state.counters["bytes_per_receipt"] = static_cast<double>(bytes);
    state.counters["answers_per_receipt"] = static_cast<double>(answers);
}

void BM_SecondClaim(benchmark::State& state)
{
    if (!ready(state)) return;
    ControlObject d;
    if (d.open(u"POSPrinter", u"Direct0") != OPOS_SUCCESS) return state.SkipWithError("open failed");
    for (auto _ : state) {
        const auto t = Clock::now();
        if (d.claim(20000) != OPOS_SUCCESS) return state.SkipWithError("claim failed");
        state.SetIterationTime(seconds(t));
        d.release();
    }
    d.close();
}

void BM_ClaimExchangeStraight(benchmark::State& state)
{
    if (!ready(state)) return;
    const Conversation& claim = claimConversation();
    if (claim.empty()) return state.SkipWithError("no claim recorded");
    replayOnNewConnections(state, Installation::get().server->port(), claim);
}

}   // namespace

BENCHMARK(BM_ReceiptsStraightToThePort)->ArgName("OptionSendSync")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReceiptsThroughTheService)->ArgName("OptionSendSync")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReceiptsAsynchronous)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClaimExchangeStraight)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SecondClaim)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
