// The control of the mobile receipt families (F172, F472 and their multi-font editions), over the
// common printer control: the claim's initialisation with the battery request, the memory-switch-8
// write and its restart wait, the printer-ID paper width, the buzzer (DirectIO 1000) and the
// battery status (DirectIO 1100). Where the families differ is their MobileControlForm: GS P in
// the initialisation, command 121 for the multi-font editions, the paper layout (DirectIO 700 and
// 701, sent again at every set-up) and the mark feed with its mark-position check.
#pragma once

#include "printerkit/mobile/BatteryExchange.h"
#include "posprinter2/control/CPtrCommonCtl.h"
#include "printerkit/mobile/PaperLayoutInfo.h"

namespace posprinter2 {

struct MobileControlForm {
    bool motionUnits = false;      // GS P 203 203 in the initialisation
    bool multiFontCommand = false; // command 121 (1) after the initialise command
    bool paperLayout = false;      // DirectIO 700 and 701, the kept layout sent at set-up
    bool markFeed = false;         // MarkFeed to the marks, the next top of form checked first
};

class CPtrMobileCtl : public CPtrCommonCtl {
public:
    CPtrMobileCtl(CSoBase* owner, CCommonProperty* baseProperty, ::COposEvent* events, const MobileControlForm& form);

    LONG MarkFeed(LONG type, LONG* ext) override;
    LONG DirectIO(LONG command, LONG* data, BSTR* text, LONG* ext) override;
    LONG InitializeDevice(LONG* ext) override;
    LONG VerifyDevice(LONG* otherModel, LONG* ext) override;
    LONG SetupDevice(LONG* ext) override;
    LONG EnableMemorySwitch1(LONG* ext) override;
    LONG ReadMemorySwitch8(LONG* index, LONG* ext) override;
    LONG WaitPrinterRestart(DWORD timeoutMs, LONG* ext) override;
    LONG ApplyDefaultOptions() override;

    // The family's own operations.
    using CPtrCommonCtl::SoundBuzzer;
    virtual LONG SoundBuzzer(LONG pattern, LONG* ext);
    virtual LONG GetBatteryStatus(LONG* bits, LONG* ext);
    virtual LONG SetPaperLayout(BSTR text, LONG* ext);
    virtual LONG GetPaperLayout(BSTR* text, LONG* ext);
    // What the family checks after the identity: the F172 printers' cutter from item 3.
    virtual void VerifyFamilyDevice();

    // The layout DirectIO 700 set last (none before the first), shared with the preparation.
    const printerkit::PaperLayoutRef& KeptPaperLayout() const { return m_layout; }
    const MobileControlForm& Form() const { return m_form; }

    // The restart's time by the device key's GroupID: "Ptrs_W" 30000 ms, else 10000.
    static constexpr DWORD kRestartWaitMs = 10000, kRestartWaitGroupWMs = 30000;

protected:
    // DLE DC4 7 5 with the state's battery handling at flags while the reply is awaited: the
    // reply (second buffer) or 106/10007.
    LONG RequestBattery(printerkit::mobile::BatteryHandling handling, printerkit::CStringEx* reply, LONG* ext);
    // The kept layout into the printer (the set-up's record).
    LONG SendKeptPaperLayout(LONG* ext);
    bool IsGroupW() const;

    MobileControlForm m_form;
    printerkit::PaperLayoutRef m_layout;
};

}   // namespace posprinter2
