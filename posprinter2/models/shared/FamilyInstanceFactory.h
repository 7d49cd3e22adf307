// The part factories of this service's families, written once: a family names its part classes in
// a record derived from FamilyParts and its factory is FamilyInstanceFactory over it; a leaf's
// factory is FamilyInstanceFactoryOver its family's factory with a record of the few parts where
// the leaf differs (LeafInstanceFactory where that is the store and the preparation only). A name left void keeps the class the base factory makes (the common classes at
// the root). Each creator checks its arguments as the common creators do and makes nothing when one
// is missing; the port part is made without a process-id manager unless the record says the family
// needs one. The common releasers give every part back through its virtual destructor, in the
// module that made it.
#pragma once

#include "posprinter2/control/CPtrInstanceFactory.h"
#include "printerkit/parts/PartCreators.h"

#include <cstddef>
#include <new>
#include <type_traits>

namespace posprinter2 {

// Whether a family's port part may be made when the process-id manager holder holds none (it then
// books no ids).
enum class ProcessIdManager { MayBeNone, Needed };

// Every part a family factory can name; void is the base factory's class. A family's printer
// state is made by its maker (devcore/CoreB.h); null is the base factory's state.
struct FamilyParts {
    using Property = void;
    using Options = void;
    using Rcmd = void;
    static constexpr std::nullptr_t kState = nullptr;
    using Text = void;
    using IO = void;
    using Rotate = void;
    using PageMode = void;
    using Preparation = void;
    static constexpr ProcessIdManager kProcessIdManager = ProcessIdManager::MayBeNone;
};

template <class Base, class Parts> class FamilyInstanceFactoryOver : public Base {
public:
    CPtrBaseProperty* CreateProperty(KitSoProperty* base) override
    {
        if constexpr (std::is_void_v<typename Parts::Property>)
            return Base::CreateProperty(base);
        else
            return printerkit::MakePart<typename Parts::Property>(base);
    }
    printerkit::CPtrOptions* CreateOptions(const std::u16string& deviceKey,
                                           CPtrBaseProperty** property) override
    {
        if constexpr (std::is_void_v<typename Parts::Options>)
            return Base::CreateOptions(deviceKey, property);
        else
            return printerkit::MakePart<typename Parts::Options>(deviceKey, property);
    }
    printerkit::CPtrCommonRcmd* CreateRcmd(CPtrBaseProperty** property) override
    {
        if constexpr (std::is_void_v<typename Parts::Rcmd>)
            return Base::CreateRcmd(property);
        else
            return printerkit::MakePart<typename Parts::Rcmd>(property);
    }
    CPtrBaseState* CreateState(CPtrBaseProperty** property, ::COposEvent* events,
                               CPtrStateOwner* control) override
    {
        if constexpr (std::is_null_pointer_v<std::remove_cv_t<decltype(Parts::kState)>>)
            return Base::CreateState(property, events, control);
        else
            return printerkit::PartArgumentsGiven(property, events, control) ? Parts::kState(property, events, control)
                                                                              : nullptr;
    }
    CPtrText* CreateText(CPtrBaseProperty** property, printerkit::CPtrCommonRcmd** rcmd,
                         CPtrRegisteredBmpList* bitmaps, printerkit::CPtrOptions** options) override
    {
        if constexpr (std::is_void_v<typename Parts::Text>)
            return Base::CreateText(property, rcmd, bitmaps, options);
        else
            return printerkit::PartArgumentsGiven(property, rcmd, bitmaps, options)
                ? new (std::nothrow) typename Parts::Text(property, rcmd, bitmaps, options)
                : nullptr;
    }
    printerkit::CPtrIO* CreateIO(CPtrBaseProperty** property, CPtrBaseState** state,
                                 printerkit::CPtrCommonRcmd** rcmd, printerkit::CPtrOptions* options,
                                 KitEvents* events, KitStoreHolder** store,
                                 ::CDeviceProcessIDManager** manager) override
    {
        if (Parts::kProcessIdManager == ProcessIdManager::Needed && !printerkit::PartArgumentsGiven(manager))
            return nullptr;
        if constexpr (std::is_void_v<typename Parts::IO>)
            return Base::CreateIO(property, state, rcmd, options, events, store, manager);
        else if (!printerkit::PartArgumentsGiven(property, state, rcmd, options, events, store))
            return nullptr;
        else
            return new (std::nothrow)
                typename Parts::IO(property, state, rcmd, options, events, store, manager);
    }
    CPtrRotate* CreateRotate(LONG station, CPtrBaseProperty** property, printerkit::CPtrCommonRcmd** rcmd,
                             CPtrText** text) override
    {
        if constexpr (std::is_void_v<typename Parts::Rotate>)
            return Base::CreateRotate(station, property, rcmd, text);
        else
            return printerkit::MakePart<typename Parts::Rotate>(station, property, rcmd, text);
    }
    CPtrPageMode* CreatePageMode(LONG station, CPtrBaseProperty** property, printerkit::CPtrCommonRcmd** rcmd,
                                 CPtrText** text) override
    {
        if constexpr (std::is_void_v<typename Parts::PageMode>)
            return Base::CreatePageMode(station, property, rcmd, text);
        else
            return printerkit::PartArgumentsGiven(property, rcmd, text)
                ? new (std::nothrow) typename Parts::PageMode(station, property, rcmd, text)
                : nullptr;
    }
    CPtrDevicePreparationParts* CreateDevicePreparationParts() override
    {
        if constexpr (std::is_void_v<typename Parts::Preparation>)
            return Base::CreateDevicePreparationParts();
        else
            return printerkit::MakePart<typename Parts::Preparation>();
    }
};

// A family's own factory: the common classes where its record names none.
template <class Parts>
using FamilyInstanceFactory = FamilyInstanceFactoryOver<CPtrCommonInstanceFactory, Parts>;

// A leaf that differs from its family in its store alone, or in its store and its preparation (a
// multilingual leaf).
template <class Store, class StorePreparation = void> struct LeafParts : FamilyParts {
    using Property = Store;
    using Preparation = StorePreparation;
};
template <class Family, class Store, class StorePreparation = void>
using LeafInstanceFactory = FamilyInstanceFactoryOver<Family, LeafParts<Store, StorePreparation>>;

}   // namespace posprinter2
