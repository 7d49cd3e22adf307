// The controls of the QV-N219 impact printer (receipt and slip): CPtrN219Ctl (QV-N219, QV-N219P,
// QV-N219U, QV-N219E and every name its creator does not know) and CPtrN219MltCtl (the M names,
// with the multi-byte store). The impact control with the family's store, printer state and port
// part; the check refuses a printer whose information number 8 is set and takes the paper layout
// from bit 3 of text 14's third character (a shorter text counts as the bit clear); the paper
// layout also follows option 33 where 0x1000F is 1. Before an insertion on the half-slip path the
// printer lets the paper go (ESC q).
#pragma once

#include "posprinterlegacy/models/impact/common/CPtrImpactCtl.h"

#include <string>

namespace posprinterlegacy {

class CPtrCommonInfo;

// Paper record 1 of the receipt and the slip for value 1, else record 0; the slip's result.
LONG SelectN219PaperLayout(CPtrCommonProperty& store, LONG value);
// The paper layout from text 14: bit 3 of its third character (a shorter text: the bit clear);
// the result of reading text 14.
LONG ApplyN219PaperLayout(CPtrCommonInfo& info, CPtrCommonProperty& store);

class CPtrN219Ctl : public CPtrImpactCtl {
public:
    // The cutter: on, 138; off, 110 and "PaperCutCount" and "FailedPaperCutCount" 0x111.
    static constexpr CutterValues kCutter = {138, 110, -1, 0x111, true};

    using CPtrImpactCtl::CPtrImpactCtl;
    ~CPtrN219Ctl() override;

    LONG VerifyDevice(LONG* modelIndex, LONG* ext) override;
    // The enable-time settings without the paper width: the memory switch read; read set, 0;
    // else the reset and its restart (*ext 1 once the printer is back). A reset that failed in
    // the group "Ptrs_E" waits 30000 ms more for the restart and then reads the switch again
    // (its result, *ext 1 when it succeeds); elsewhere the reset's failure is the result.
    LONG ApplyPrinterSettings(LONG* ext) override;
    LONG BeforeSlipInsertion(LONG* ext) override;
    void ApplyInstallationOptions() override;
    // Paper record 1 of the receipt and the slip for value 1, else record 0; the slip's result.
    virtual LONG SelectPaperLayout(LONG value);

protected:
    CPtrCommonProperty* CreateProperty(printerkit::CSoProperty* base) override;
    CPtrCommonState* CreateState() override;
    CPtrIO* CreateIO() override;
    CPtrDevicePreparationParts* CreatePreparationParts() override;
    const CutterValues& Cutter() const override { return kCutter; }
    bool RefusesUnsupported() const override { return true; }
};

class CPtrN219MltCtl : public CPtrN219Ctl {
public:
    using CPtrN219Ctl::CPtrN219Ctl;

protected:
    CPtrCommonProperty* CreateProperty(printerkit::CSoProperty* base) override;
};

CPtrCommonCtl* CreateN219Ctl(CSoBase* service, CCommonProperty* property, COposEvent* events,
                             const std::string& deviceName, LONG modelIndex);

}   // namespace posprinterlegacy
