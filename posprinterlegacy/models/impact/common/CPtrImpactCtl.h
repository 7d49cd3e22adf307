// What the impact printers' controls (ZJ-N859, QV-N219) share over the common control: at open
// the installation options (where 0x1000C is 1: the multilingual font's language where 0x1000D is
// 1, the cutter where the receipt's 0x40035 is 1, then the family's own), the printer check by its
// information with the firmware reports, the language as the multi-byte code page and the cutter
// by the family's values.
#pragma once

#include "posprinterlegacy/models/impact/common/ImpactParts.h"
#include "posprinterlegacy/service/CPtrCommonCtl.h"

#include <string>
#include <string_view>

namespace posprinterlegacy {

class CPtrImpactCtl : public CPtrCommonCtl {
public:
    using CPtrCommonCtl::CPtrCommonCtl;

    LONG Open(const std::string& deviceClass, const std::string& deviceName, IDispatch* control) override;
    // DeviceIDType 0: no checks. Else the information read and CheckImpactInformation with the
    // firmware reports, the language and the cutter.
    LONG VerifyDevice(LONG* modelIndex, LONG* ext) override;

    virtual void ApplyInstallationOptions();
    // The language's code page made the current multi-byte one.
    virtual void SetCodePageByLanguage(std::string_view language);
    // The family's cutter values for value 1 (on) or any other (off).
    virtual LONG SetCutterCapability(LONG value);

protected:
    virtual const CutterValues& Cutter() const = 0;
    // A non-zero information number 8 refuses only the printers of the models that say so.
    bool RefusesUnsupported() const override { return false; }
    LONG Option(LONG id);
};

}   // namespace posprinterlegacy
