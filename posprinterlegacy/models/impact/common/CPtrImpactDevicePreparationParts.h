// The impact printers' parts of the shared-device preparation: the printer check of the claim
// (CheckImpactInformation) without the firmware reports, the language's code page and the cutter
// by the family's values (the statistics' attributes only where a statistics object was handed
// over). The impact families' parts derive from it.
#pragma once

#include "posprinterlegacy/models/impact/common/ImpactParts.h"
#include "posprinterlegacy/service/CPtrDevicePreparationParts.h"

namespace posprinterlegacy {

class CPtrImpactDevicePreparationParts : public CPtrDevicePreparationParts {
public:
    CPtrImpactDevicePreparationParts(const CutterValues& cutter, bool refuseUnsupported)
        : m_cutter(cutter), m_refuseUnsupported(refuseUnsupported)
    {}
    LONG VerifyDevice(LONG* model, LONG* ext) override;

protected:
    // What the family checks after the common check passed; its result is the check's.
    virtual LONG AfterCheck(CPtrCommonProperty& store, LONG rc, LONG* ext);

private:
    const CutterValues& m_cutter;
    bool m_refuseUnsupported;
};

}   // namespace posprinterlegacy
