// The control of the ZJ-N859 impact printer (journal, receipt and slip; no automatic status), for
// every name its creator is given. Beside the common control it builds the family's store and
// command builder, appends ESC z 0 (journal and receipt printed one after the other) to the
// initialisation, checks the printer by its information (model, firmware, language, cutter) and,
// at open, takes the multilingual font and the cutter from the installation options.
#pragma once

#include "posprinterlegacy/models/n859/ImpactParts.h"
#include "posprinterlegacy/service/CPtrCommonCtl.h"

#include <string>
#include <string_view>

namespace posprinterlegacy {

class CPtrN859Ctl : public CPtrCommonCtl {
public:
    // The cutter: on, 104 and "PaperCutCount" 0x107; off, 123 and 0x111 (not supported).
    static constexpr CutterValues kCutter = {104, 123, 0x107, 0x111, false};

    using CPtrCommonCtl::CPtrCommonCtl;
    ~CPtrN859Ctl() override;

    // The common open, then the installation options where the model applies them (0x1000C 1).
    LONG Open(const std::string& deviceClass, const std::string& deviceName, IDispatch* control) override;
    // DeviceIDType 0: no checks. The information read; another model 106/10003; the firmware
    // reports; with CapCharacterSet 11 the language text 13 as the code page; text 3 as the cutter;
    // the line values again. The result is that of reading text 3.
    LONG VerifyDevice(LONG* modelIndex, LONG* ext) override;
    void AppendInitialization(CStringEx& bytes) override;

    // 0x1000D 1: option string 1001 as the language; the receipt's 0x40035 1: option 28 as the cutter.
    virtual void ApplyInstallationOptions();
    // The language's code page made the current multi-byte one.
    virtual void SetCodePageByLanguage(std::string_view language);
    virtual LONG SetCutterCapability(LONG value);

protected:
    CPtrCommonProperty* CreateProperty(printerkit::CSoProperty* base) override;
    CPtrCommonRcmd* CreateRcmd() override;
    virtual const CutterValues& Cutter() const { return kCutter; }
};

CPtrCommonCtl* CreateN859Ctl(CReDovCtl* service, CCommonProperty* property, COposEvent* events,
                             const std::string& deviceName, LONG modelIndex);

}   // namespace posprinterlegacy
