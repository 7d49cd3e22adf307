// The one control family of the test build of the module: a compact control whose values fit the
// simulated RC-80T (model id 32, identity requests with texts, automatic status back, completion by
// process id). It serves the class the device name "QV-C47II" selects, so that a logical device of
// that name opens this control in a test's machine root.
#include "posprinter/CPtrFamilyApps.h"
#include "posprinter/CPtrInstanceFactory.h"
#include "posprinter/control/CPtrCommonCtl.h"
#include "posprinter/models/compact/c47/CPtrC47Property.h"
#include "printerkit/parts/PtrPropertyIds.h"

#include <new>

namespace posprinter {

namespace {

constexpr LONG kRC80TModelId = 32;

class CPtrTestFamilyProperty : public CPtrC47Property {
public:
    explicit CPtrTestFamilyProperty(CSoProperty* base) : CPtrC47Property(base) {}

    LONG InitProperties(const std::u16string& deviceName) override
    {
        if (!CPtrC47Property::InitProperties(deviceName)) return 0;
        // The compact values stand (0x10000 = 2, 0x10002 = 1, 0x10003 = 3); the model is the RC-80T.
        SetPropertyNumber(pid::ModelId, kRC80TModelId, -1, 1);
        return 1;
    }
};

class CPtrTestFamilyFactory : public CPtrCommonInstanceFactory {
public:
    CPtrBaseProperty* CreateProperty(CSoProperty* base) override
    {
        return base ? new (std::nothrow) CPtrTestFamilyProperty(base) : nullptr;
    }
};

class CPtrTestFamilyCtl : public CPtrCommonCtl {
public:
    using CPtrCommonCtl::CPtrCommonCtl;
    CPtrBaseInstanceFactory* CreateInstanceFactory() override
    {
        return new (std::nothrow) CPtrTestFamilyFactory;
    }
};

CPtrBaseCtl* makeTestFamilyControl(CSoBase* service, ::CSoProperty* property, ::COposEvent* events,
                                   const std::u16string&)
{
    return new (std::nothrow) CPtrTestFamilyCtl(service, property, events);
}

[[maybe_unused]] const bool kRegistered = OverrideControlClass("CPtrC472AnkCtl", &makeTestFamilyControl);

}   // namespace

}   // namespace posprinter
