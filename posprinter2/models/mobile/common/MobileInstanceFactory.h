// The part factory of a mobile family, written once: a family names its part classes in a Parts
// record (Property, Options, Rcmd, State, IO, Preparation; the multi-font editions also Text,
// Rotate and PageMode; the mobile part classes come with this header) and its factory is this
// template over it. The leaves' factories derive from their family's and change the one or two
// creators where they differ. The common releasers give every part back through its virtual
// destructor, in the module that made it.
#pragma once

#include "posprinter2/control/CPtrInstanceFactory.h"
#include "posprinter2/devcore/FamilyCore.h"
#include "posprinter2/models/mobile/common/CPtrMobileIO.h"
#include "posprinter2/models/mobile/common/CPtrMobileOptions.h"
#include "posprinter2/models/mobile/common/CPtrMobileProperty.h"
#include "posprinter2/models/mobile/common/CPtrMobileRcmd.h"
#include "posprinter2/models/mobile/common/CPtrMobileState.h"
#include "printerkit/parts/PartCreators.h"

#include <new>
#include <type_traits>

namespace posprinter2 {

template <class Parts> class MobileInstanceFactory : public CPtrCommonInstanceFactory {
public:
    CPtrBaseProperty* CreateProperty(KitSoProperty* base) override
    {
        return printerkit::MakePart<typename Parts::Property>(base);
    }
    printerkit::CPtrOptions* CreateOptions(const std::u16string& deviceKey, CPtrBaseProperty** property) override
    {
        return printerkit::MakePart<typename Parts::Options>(deviceKey, property);
    }
    printerkit::CPtrCommonRcmd* CreateRcmd(CPtrBaseProperty** property) override
    {
        return printerkit::MakePart<typename Parts::Rcmd>(property);
    }
    CPtrBaseState* CreateState(CPtrBaseProperty** property, ::COposEvent* events, CPtrStateOwner* control) override
    {
        return printerkit::PartArgumentsGiven(property, events, control)
            ? devcore::MakeFamilyState<typename Parts::State>(property, events, control)
            : nullptr;
    }
    printerkit::CPtrIO* CreateIO(CPtrBaseProperty** property, CPtrBaseState** state, printerkit::CPtrCommonRcmd** rcmd,
                                 printerkit::CPtrOptions* options, KitEvents* events, KitStoreHolder** store,
                                 ::CDeviceProcessIDManager** manager) override
    {
        return printerkit::MakePart<typename Parts::IO>(property, state, rcmd, options, events, store, manager);
    }
    CPtrDevicePreparationParts* CreateDevicePreparationParts() override
    {
        return printerkit::MakePart<typename Parts::Preparation>();
    }
};

// A leaf's factory: its family's with the leaf's store and, for the multilingual leaves, the
// leaf's preparation (void: the family's).
template <class FamilyFactory, class Property, class Preparation = void>
class MobileLeafInstanceFactory : public FamilyFactory {
public:
    CPtrBaseProperty* CreateProperty(KitSoProperty* base) override { return printerkit::MakePart<Property>(base); }
    CPtrDevicePreparationParts* CreateDevicePreparationParts() override
    {
        if constexpr (std::is_void_v<Preparation>)
            return FamilyFactory::CreateDevicePreparationParts();
        else
            return printerkit::MakePart<Preparation>();
    }
};

// The multi-font editions make their own text, rotation and page-mode parts as well.
template <class Parts> class MobileMultiFontInstanceFactory : public MobileInstanceFactory<Parts> {
public:
    CPtrText* CreateText(CPtrBaseProperty** property, printerkit::CPtrCommonRcmd** rcmd, CPtrRegisteredBmpList* bitmaps,
                         printerkit::CPtrOptions** options) override
    {
        if (!printerkit::PartArgumentsGiven(property, rcmd, bitmaps, options)) return nullptr;
        return new (std::nothrow) typename Parts::Text(property, rcmd, bitmaps, options);
    }
    CPtrRotate* CreateRotate(LONG station, CPtrBaseProperty** property, printerkit::CPtrCommonRcmd** rcmd,
                             CPtrText** text) override
    {
        return printerkit::MakePart<typename Parts::Rotate>(station, property, rcmd, text);
    }
    CPtrPageMode* CreatePageMode(LONG station, CPtrBaseProperty** property, printerkit::CPtrCommonRcmd** rcmd,
                                 CPtrText** text) override
    {
        if (!printerkit::PartArgumentsGiven(property, rcmd, text)) return nullptr;
        return new (std::nothrow) typename Parts::PageMode(station, property, rcmd, text);
    }
};

}   // namespace posprinter2
