// The legacy service's second claim at the printer's pace: claim, enable and release of a QV-C943M
// through PrinterServiceL.so, which the control object creates by the component runtime, beside its
// exchange with the printer replayed straight in the same run (goal: within 3 times that).
//
// The printer is devsim in process, served on loopback. The straight run's bytes are the
// service's own: a relay between the service and the printer records the conversation of one
// second claim (what went to the printer, then how many bytes came back before the next write),
// and the straight run replays it on a connection of its own, waiting for each answer as the
// service did.
#include "bench/LoopbackRelay.h"
#include "platform/base/Strings.h"
#include "platform/com/Runtime.h"
#include "platform/opos/OposConstants.h"
#include "platform/opos/OposControl.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

using namespace bench;
using namespace plat::opos;
using Clock = std::chrono::steady_clock;

constexpr const char* kModel = "QV-C943M";

// The installation: a machine root, the production module registered with regsvr, two logical
// devices imported with reg (straight on the printer's port, and through the relay), the
// QV-C943M served on loopback.
struct Installation : RelayedInstallation {
    Installation() : RelayedInstallation("legacy-claim-bench", kModel, 1)
    {
        if (!error.empty()) return;
        std::string reg = "Windows Registry Editor Version 5.00\r\n\r\n"
                          "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceInfo\\TALVO OPOS RXK]\r\n\r\n";
        for (const auto& [name, port] : {std::pair<const char*, int>{"Direct", server->port()},
                                         std::pair<const char*, int>{"Relayed", relay->port()}})
            reg += plat::format("[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\%s]\r\n"
                                "@=\"SOTALVO.POSPrinter.1\"\r\n"
                                "\"DeviceName\"=\"%s\"\r\n"
                                "\"Port\"=\"NET:127.0.0.1:%d\"\r\n"
                                "\"InternalVersion\"=dword:001e8480\r\n\r\n",
                                name, kModel, port);
        if (!install("PrinterServiceL.so", reg)) return;
        // The first claim may set the printer's memory switch and wait for its restart; the runs
        // measure the claims after it.
        ControlObject c;
        if (c.open(u"POSPrinter", u"Direct") != OPOS_SUCCESS || c.claim(120000) != OPOS_SUCCESS ||
            c.setDeviceEnabled(true) != OPOS_SUCCESS) {
            error = plat::format("first claim failed: %ld/%ld", static_cast<long>(c.resultCode()),
                                 static_cast<long>(c.resultCodeExtended()));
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

bool ready(benchmark::State& state) { return bench::ready(state, Installation::get()); }

// Claim, enable and release on an open device: whether the claim and the enable succeeded.
bool claimEnableRelease(ControlObject& d)
{
    const bool ok = d.claim(20000) == OPOS_SUCCESS && d.setDeviceEnabled(true) == OPOS_SUCCESS;
    d.release();
    return ok;
}

// A second claim's conversation.
const Conversation& claimConversation()
{
    static Conversation c;
    if (c.empty()) {
        Installation& i = Installation::get();
        ControlObject d;
        if (d.open(u"POSPrinter", u"Relayed") == OPOS_SUCCESS && claimEnableRelease(d)) {
            i.relay->mark();
            if (claimEnableRelease(d)) c = i.relay->record();
        }
        d.close();
    }
    return c;
}

void BM_LegacySecondClaim(benchmark::State& state)
{
    if (!ready(state)) return;
    ControlObject d;
    if (d.open(u"POSPrinter", u"Direct") != OPOS_SUCCESS) return state.SkipWithError("open failed");
    if (!claimEnableRelease(d)) return state.SkipWithError("the first claim failed");
    // The split: claim, enable and release each, in milliseconds a claim.
    double claimS = 0, enableS = 0, releaseS = 0;
    for (auto _ : state) {
        const auto t = Clock::now();
        const bool claimed = d.claim(20000) == OPOS_SUCCESS;
        const auto c = Clock::now();
        const bool enabled = claimed && d.setDeviceEnabled(true) == OPOS_SUCCESS;
        const auto e = Clock::now();
        d.release();
        state.SetIterationTime(seconds(t));
        claimS += std::chrono::duration<double>(c - t).count();
        enableS += std::chrono::duration<double>(e - c).count();
        releaseS += seconds(e);
        if (!enabled) return state.SkipWithError("claim or enable failed");
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["claim_ms"] = claimS * 1000 / n;
    state.counters["enable_ms"] = enableS * 1000 / n;
    state.counters["release_ms"] = releaseS * 1000 / n;
    d.close();
}

void BM_LegacyClaimExchangeStraight(benchmark::State& state)
{
    if (!ready(state)) return;
    const Conversation& claim = claimConversation();
    if (claim.empty()) return state.SkipWithError("no claim recorded");
    replayOnNewConnections(state, Installation::get().server->port(), claim);
}

}   // namespace

BENCHMARK(BM_LegacyClaimExchangeStraight)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LegacySecondClaim)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
