// The control of the ZJ-N859 impact printer (journal, receipt and slip; no automatic status), for
// every name its creator is given: the impact control with the family's store and command
// builder, its setting part in the port part and the transactions, and ESC z 0 (journal and receipt printed one after the other) at the end of the
// initialisation.
#pragma once

#include "posprinterlegacy/models/impact/common/CPtrImpactCtl.h"

#include <string>

namespace posprinterlegacy {

class CPtrN859Ctl : public CPtrImpactCtl {
public:
    // The cutter: on, 104 and "PaperCutCount" 0x107; off, 123 and 0x111 (not supported).
    static constexpr CutterValues kCutter = {104, 123, 0x107, 0x111, false};

    using CPtrImpactCtl::CPtrImpactCtl;
    ~CPtrN859Ctl() override;

    void AppendInitialization(CStringEx& bytes) override;

protected:
    CPtrCommonProperty* CreateProperty(printerkit::CSoProperty* base) override;
    CPtrCommonRcmd* CreateRcmd() override;
    CPtrIO* CreateIO() override;
    CPtrTransaction* CreateTransaction(LONG stationIndex) override;
    CPtrCommonInfo* CreateInfo() override;
    CPtrText* CreateText() override;
    CPtrDevicePreparationParts* CreatePreparationParts() override;
    const CutterValues& Cutter() const override { return kCutter; }
};

CPtrCommonCtl* CreateN859Ctl(CSoBase* service, CCommonProperty* property, COposEvent* events,
                             const std::string& deviceName, LONG modelIndex);

}   // namespace posprinterlegacy
