// The controls of the N748 and N124 slip family: CPtrN124Ctl (QV-N124 and every name the creator
// does not know), CPtrN124MltCtl (its multi-language names) and CPtrN748Ctl (QV-N748). Each fills
// the common control's part slots with the family's parts (property store, device state with the
// family's slip state; the QV-N124's command builder and page-mode parts); CPtrN748Ctl also
// sends ESC q before the insertion wait and begins the removal without asking the printer.
#pragma once

#include "posprinterlegacy/output/StateNames.h"
#include "posprinterlegacy/service/CPtrCommonCtl.h"

#include <string>

namespace posprinterlegacy {

// The slip states of the family, answering the slip items by the family's formulas.
class CPtrN748SlpState : public CPtrPredicateSlpState {
public:
    CPtrN748SlpState(printerkit::CPtrBaseProperty** holder, printerkit::COposEvent* events)
        : CPtrPredicateSlpState(holder, events, kN748SlipPredicates)
    {}
    explicit CPtrN748SlpState(LONG stationFlags) : CPtrPredicateSlpState(stationFlags, kN748SlipPredicates) {}
};

class CPtrN124SlpState : public CPtrPredicateSlpState {
public:
    CPtrN124SlpState(printerkit::CPtrBaseProperty** holder, printerkit::COposEvent* events)
        : CPtrPredicateSlpState(holder, events, kN124SlipPredicates)
    {}
    explicit CPtrN124SlpState(LONG stationFlags) : CPtrPredicateSlpState(stationFlags, kN124SlipPredicates) {}
};

using CPtrN748State = CPtrFamilyState<CPtrN748SlpState>;
using CPtrN124State = CPtrFamilyState<CPtrN124SlpState>;

class CPtrN124Ctl : public CPtrCommonCtl {
public:
    using CPtrCommonCtl::CPtrCommonCtl;
    ~CPtrN124Ctl() override;

protected:
    CPtrCommonProperty* CreateProperty(printerkit::CSoProperty* base) override;
    CPtrCommonRcmd* CreateRcmd() override;
    CPtrCommonState* CreateState() override;
    printerkit::CPtrBasePageMode* CreatePageMode(LONG stationIndex) override;
};

class CPtrN124MltCtl : public CPtrN124Ctl {
public:
    using CPtrN124Ctl::CPtrN124Ctl;
    ~CPtrN124MltCtl() override;

protected:
    CPtrCommonProperty* CreateProperty(printerkit::CSoProperty* base) override;
};

class CPtrN748Ctl : public CPtrCommonCtl {
public:
    using CPtrCommonCtl::CPtrCommonCtl;
    ~CPtrN748Ctl() override;

    // The slip present (100002), the time-out (300001), then with automatic status and the
    // device idle (113 otherwise): a removal not under way needs the slip fully in place (106 with
    // 10010, nothing asked) and releases it; then the wait for its removal.
    LONG BeginRemoval(LONG timeout, LONG* ext) override;

protected:
    CPtrCommonProperty* CreateProperty(printerkit::CSoProperty* base) override;
    CPtrCommonState* CreateState() override;
    // ESC q before the insertion wait; the output's error is the result.
    LONG BeforeSlipInsertion(LONG* ext) override;
};

// The family's creator: the control of the device name (its twelve names in any case; any other
// name a CPtrN124Ctl); null when it cannot be made.
CPtrCommonCtl* CreateN124FamilyCtl(CSoBase* service, CCommonProperty* property, COposEvent* events,
                                   const std::string& deviceName, LONG modelIndex);

}   // namespace posprinterlegacy
