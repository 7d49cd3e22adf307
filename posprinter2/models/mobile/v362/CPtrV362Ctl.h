// The control of the label family V362, over the common control with the multi-font output (the
// strike-through escapes removed, the font priority in front of the text): receipt-only printing,
// the claim's initialisation with the UTF-8 encoding, the power notice of memory switch 1 and the
// restart it causes, the paper index of value 112, the set-up with its response mode and panel
// setting, and CapRecMarkFeed from the printer's paper layout, which MarkFeed obeys (to the cutter
// on paper with black marks). The real-time status adds the family's stop condition.
#pragma once

#include "posprinter2/control/CPtrCommonCtl.h"
#include "posprinter2/models/shared/MultiFontOutput.h"

namespace posprinter2 {

class CPtrV362Ctl : public CPtrMultiFontOutput<CPtrCommonCtl> {
public:
    using CPtrMultiFontOutput<CPtrCommonCtl>::CPtrMultiFontOutput;

    LONG PrintImmediate(LONG station, const std::string& data, LONG* ext) override;
    LONG PrintNormal(LONG station, const std::string& data, LONG* ext) override;
    LONG MarkFeed(LONG type, LONG* ext) override;
    LONG InitializeDevice(LONG* ext) override;
    LONG SetupDevice(LONG* ext) override;
    LONG GetRealtimeStatus(LONG* ext) override;
    LONG ReadMemorySwitch1(LONG* on, LONG* ext) override;
    LONG ReadMemorySwitch8(LONG* index, LONG* ext) override;
    // The printer's restart after the memory-switch write: 10000 ms, 30000 ms for "Ptrs_E".
    LONG WaitPrinterRestart(DWORD timeoutMs, LONG* ext) override;
    // Every port of this family offers what the others offer on network and Bluetooth ports only.
    LONG IsNetworkPort() override { return 1; }
    LONG ApplyDefaultOptions() override;
    CPtrBaseInstanceFactory* CreateInstanceFactory() override;

    // CapRecMarkFeed from the printer's paper layout (2 on paper with black marks, else 0).
    virtual void ReadPaperLayout();

    static constexpr DWORD kRestartWaitMs = 10000, kRestartWaitGroupEMs = 30000;

protected:
    printerkit::CStringEx InitialSettingBytes(const printerkit::DeviceSetup& setup) override;
    // The paper is fed to the cutter after the health-check print: RecLinesToPaperCut line feeds.
    LONG HealthCheckLineFeeds(LONG stationIndex) override;
};

}   // namespace posprinter2
