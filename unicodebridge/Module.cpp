// The in-process server UnicodeBridge.so: one apartment class factory for the adapter and the four
// module entries.
#include "unicodebridge/CUnicodeBridgeCtl.h"
#include "unicodebridge/ServiceIdentity.h"

#include "platform/com/Automation.h"
#include "platform/com/ModuleLock.h"

// The adapter links no device core: its run-time class and apartment factory are these two.
struct CSoRuntimeClass {
    const char* className;
    IUnknown* (*createObject)();
};

class COleObjectFactoryApart final : public plat::com::ClassFactoryBase {
public:
    // Inline, so that the module lock counted is this module's own.
    COleObjectFactoryApart(const CLSID&, const CSoRuntimeClass* runtimeClass, BOOL, const char16_t*)
        : ClassFactoryBase(&plat::com::moduleLockCount()), m_class(runtimeClass)
    {}

protected:
    IUnknown* create() override { return m_class->createObject(); }

private:
    const CSoRuntimeClass* m_class;
};

#include "posshared/ServerModule.h"

POSSHARED_SERVICE_MODULE(unicodebridge::CUnicodeBridgeCtl, "CUnicodeBridgeCtl", unicodebridge::kBridgeClassId,
                         unicodebridge::kBridgeProgId, unicodebridge::kBridgeDescription)
