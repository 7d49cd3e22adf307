// The part factory of the F47 family: the family's property classes, builder, options, port part,
// receipt rotation and page mode, transactions and preparation parts over the common ones, with the
// core's F17 state.
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/CPtrInstanceFactory.h"
#include "posprinter/devcore/CoreA.h"
#include "posprinter/models/mobile/common/CPtrF17Ctl.h"
#include "posprinter/models/mobile/f47/CPtrF47Options.h"
#include "posprinter/models/mobile/f47/CPtrF47Parts.h"
#include "posprinter/models/mobile/f47/CPtrF47PreparationParts.h"
#include "posprinter/models/mobile/f47/CPtrF47Property.h"
#include "posprinter/models/mobile/f47/CPtrF47Rcmd.h"

#include <new>
#include <string>

namespace posprinter {

// Creators that take pointers return null when one they need is missing, and the nothrow
// allocations also give null when memory runs out, so callers must test the result. Holders are
// passed as pointers to pointers and must already be filled, which fixes the order: the property
// object first, then the command builder, and the port part after both.
class CPtrF47InstanceFactory : public CPtrCommonInstanceFactory {
public:
    explicit CPtrF47InstanceFactory(const F17Parts& parts) : m_parts(parts) {}

    CPtrBaseProperty* CreateProperty(CSoProperty* base) override
    {
        // The new property object is built over this template, so without one nothing is created.
        if (!base) return nullptr;
        switch (m_parts.store) {
        case F17Parts::Store::Ank: return new (std::nothrow) CPtrF47AnkProperty(base);
        case F17Parts::Store::Mlt: return new (std::nothrow) CPtrF47MltProperty(base);
        // Any store value other than Ank and Mlt gets the plain family class.
        default: return new (std::nothrow) CPtrF47Property(base);
        }
    }
    CPtrCommonRcmd* CreateRcmd(CPtrBaseProperty** property) override
    {
        // Both levels are tested: the holder's address and the object in it. The builder then
        // receives the holder itself, not the object.
        if (!property || !*property) return nullptr;
        return new (std::nothrow) CPtrF47Rcmd(property);
    }
    CPtrOptions* CreateOptions(const std::u16string& deviceKey, CPtrBaseProperty** property) override
    {
        if (!property || !*property) return nullptr;
        return new (std::nothrow) CPtrF47Options(deviceKey, property);
    }
    CPtrBaseState* CreateState(CPtrBaseProperty** property, ::COposEvent* events, CPtrStateOwner* control) override
    {
        // The events object and the owning control are required here as well as a filled property
        // holder.
        if (!property || !*property || !events || !control) return nullptr;
        return devcore::MakeF17State(property, events, control);
    }
    CPtrIO* CreateIO(CPtrBaseProperty** property, CPtrBaseState** state, CPtrCommonRcmd** rcmd,
                     CPtrOptions* options, COposEvent* events, IEJPtrStoreAccessPtr** store) override
    {
        // The port part has the longest list of needs: property, state, command builder and store
        // holders must all be filled, and options and events present. It can therefore be created
        // only after those parts.
        if (!property || !*property || !state || !*state || !rcmd || !*rcmd || !options || !events || !store ||
            !*store)
            return nullptr;
        return new (std::nothrow) CPtrF47IO(property, state, rcmd, options, events, store);
    }
    CPtrTransaction* CreateTransaction(LONG station, CPtrBaseProperty** property, CPtrCommonRcmd** rcmd) override
    {
        if (!property || !*property || !rcmd || !*rcmd) return nullptr;
        return new (std::nothrow) CPtrF47Transaction(station, property, rcmd);
    }
    CPtrRotate* CreateRotate(LONG station, CPtrBaseProperty** property, CPtrCommonRcmd** rcmd,
                             CPtrText** text) override
    {
        // Station 0 is the receipt, the one station with a family rotation. Other stations go to
        // the common factory before any pointer is tested here.
        if (station != 0) return CPtrCommonInstanceFactory::CreateRotate(station, property, rcmd, text);
        if (!property || !*property || !rcmd || !*rcmd || !text || !*text) return nullptr;
        return new (std::nothrow) CPtrF47Rotate(station, property, rcmd, text);
    }
    CPtrPageMode* CreatePageMode(LONG station, CPtrBaseProperty** property, CPtrCommonRcmd** rcmd,
                                 CPtrText** text) override
    {
        // The same split as for rotation: only station 0 gets the family's page mode, and it needs
        // a filled text holder too.
        if (station != 0) return CPtrCommonInstanceFactory::CreatePageMode(station, property, rcmd, text);
        if (!property || !*property || !rcmd || !*rcmd || !text || !*text) return nullptr;
        return new (std::nothrow) CPtrF47PageMode(station, property, rcmd, text);
    }
    CPtrDevicePreparationParts* CreateDevicePreparationParts() override
    {
        // The multilingual set has its own class because its VerifyDevice differs; all other
        // stores share the base one.
        if (m_parts.store == F17Parts::Store::Mlt) return new (std::nothrow) CPtrF47MltDevicePreparationParts;
        return new (std::nothrow) CPtrF47DevicePreparationParts;
    }

protected:
    // Held by reference, so the part set given to the constructor has to outlive the factory.
    const F17Parts& m_parts;
};

}   // namespace posprinter
