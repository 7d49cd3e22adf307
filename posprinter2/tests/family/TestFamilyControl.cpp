// The one control of the test build of the module: the common printer control for the name the
// selection's second row gives ("QV-C46VI"), with a store whose receipt is the 203 dpi compact table
// with every symbol kind and whose device values fit the simulated RC-80T (identity requests with
// texts, model id 32, automatic status back, completion by process id, memory switch 1 checked, the
// firmware operations).
#include "platform/opos/OposConstants.h"
#include "posprinter2/CPtrFamilyApps.h"
#include "posprinter2/control/CPtrCommonCtl.h"
#include "posprinter2/output/CPtrCommonProperty.h"
#include "posprinter2/output/CPtrStCommonProperty.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/CompactReceiptTables.h"
#include "printerkit/station/StationIds.h"

#include <new>

namespace posprinter2 {

namespace {

namespace pid = printerkit::pid;

class TestFamilyReceipt : public CPtrStCommonProperty {
public:
    LONG InitValues() override
    {
        ApplyTable(printerkit::compact203::ReceiptTable(printerkit::compact203::Layout::Normal));
        // Every symbol kind the simulated printer draws, two-dimensional ones included.
        AssignNumber(printerkit::stid::Barcode, printerkit::compact203::kBarcodeWithExtraSymbols);
        return 1;
    }
};

class TestFamilyProperty : public CPtrCommonProperty {
public:
    using CPtrCommonProperty::CPtrCommonProperty;

    LONG InitProperties(const std::u16string& deviceName) override
    {
        if (!CPtrCommonProperty::InitProperties(deviceName)) return 0;
        static constexpr struct {
            LONG id, value;
        } kDeviceValues[] = {{pid::InfoKind, 2}, {pid::ModelId, 32}, {pid::StatusRequests, 1},
                             {pid::CompletionRequest, 3}, {pid::MemorySwitch, 1},
                             {pid::MaintenanceCounters, 1},
                             // The firmware operations, offered while FirmwareLib2.so stands beside.
                             {plat::opos::PIDX_CapCompareFirmwareVersion, 1}, {plat::opos::PIDX_CapUpdateFirmware, 1}};
        for (const auto& v : kDeviceValues) SetPropertyNumber(v.id, v.value, -1, 1);
        return 1;
    }

protected:
    std::unique_ptr<printerkit::CPtrStCommonProperty> MakeStation(LONG index) override
    {
        if (index != 0) return nullptr;
        return std::unique_ptr<printerkit::CPtrStCommonProperty>(new (std::nothrow) TestFamilyReceipt());
    }
};

class TestFamilyFactory : public CPtrCommonInstanceFactory {
public:
    CPtrBaseProperty* CreateProperty(KitSoProperty* base) override
    {
        return base ? new (std::nothrow) TestFamilyProperty(base) : nullptr;
    }
};

class TestFamilyCtl : public CPtrCommonCtl {
public:
    using CPtrCommonCtl::CPtrCommonCtl;
    CPtrBaseInstanceFactory* CreateInstanceFactory() override { return new (std::nothrow) TestFamilyFactory; }
};

CPtrBaseCtl* makeTestFamilyControl(CSoBase* owner, CCommonProperty* property, COposEvent* events,
                                   const std::string&, LONG)
{
    return new (std::nothrow) TestFamilyCtl(owner, property, events);
}

[[maybe_unused]] const bool kRegistered = OverrideFamilyCreator("CPtrC466App", &makeTestFamilyControl);

}   // namespace

}   // namespace posprinter2
