// The controls of the QV-N184, a receipt, slip and journal printer: CPtrN184Ctl (QV-N184,
// QV-N184P, QV-N184U and every name the creator does not know) and CPtrN184SACtl (QV-N184M,
// QV-N184PM, whose stamp unit is an installation option). Each fills the common control's slots
// with the family's property store, command builder and preparation parts; every other part is
// the common one.
#pragma once

#include "posprinterlegacy/service/CPtrCommonCtl.h"

#include <string>

namespace posprinterlegacy {

// The shared printer's preparation of the family: the common parts, the device check the base's.

class CPtrN184Ctl : public CPtrCommonCtl {
public:
    using CPtrCommonCtl::CPtrCommonCtl;
    ~CPtrN184Ctl() override;

    // The common check with the family's firmware rule: a printer reporting a kind (information
    // number 5) other than 0 is compared with the fixed level 9 rather than 0x1000A.
    LONG VerifyDevice(LONG* modelIndex, LONG* ext) override;

    static constexpr LONG kKindFirmwareLevel = 9;

protected:
    CPtrCommonProperty* CreateProperty(printerkit::CSoProperty* base) override;
    CPtrCommonRcmd* CreateRcmd() override;
    CPtrDevicePreparationParts* CreatePreparationParts() override;
};

class CPtrN184SACtl : public CPtrN184Ctl {
public:
    using CPtrN184Ctl::CPtrN184Ctl;
    ~CPtrN184SACtl() override;

    // The common InitClass, then whatever its result the stamp unit by option 18 (Option1): 1
    // gives the receipt CapRecStamp; otherwise none, and the statistic StampFiredCount is marked
    // unsupported (attribute 0x111) where there is a statistics object.
    LONG InitClass(const std::u16string& deviceKey, LONG* ext) override;

protected:
    CPtrCommonProperty* CreateProperty(printerkit::CSoProperty* base) override;
};

// The family's creator: the control of the device name (its five names in any case; any other
// name a CPtrN184Ctl); null when it cannot be made.
CPtrCommonCtl* CreateN184Ctl(CSoBase* service, CCommonProperty* property, COposEvent* events,
                             const std::string& deviceName, LONG modelIndex);

}   // namespace posprinterlegacy
