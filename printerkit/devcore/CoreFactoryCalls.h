// The calls a service makes on its device core's share factory and preparation factory, which both
// cores answer alike: the factories made (null when there is no memory) and deleted, the journal
// share and queue of a share name and their release, and a device's preparation given back to its
// factory. A template over the core's classes, so that the kit names no core: the service's binder
// (its devcore/ folder) instantiates it once, with CoreFactoryCalls.inl, and its header names that
// instance; the callers see the core's classes only by forward declaration.
#pragma once

#include <string>

namespace printerkit {

template <class ShareFactory, class ShareAccess, class StoreAccess, class PreparationFactory>
struct CoreFactoryCalls {
    using ShareInfoFactory = ShareFactory;
    using DevicePreparationFactory = PreparationFactory;

    static ShareFactory* MakeShareInfoFactory();
    static void DeleteShareInfoFactory(ShareFactory* factory);
    static PreparationFactory* MakeDevicePreparationFactory();
    static void DeleteDevicePreparationFactory(PreparationFactory* factory);

    static ShareAccess* CreateShare(ShareFactory* factory, const std::u16string& shareName);
    static StoreAccess* CreateStore(ShareFactory* factory, const std::u16string& shareName);
    static void ReleaseShare(ShareFactory* factory, ShareAccess* share);
    static void ReleaseStore(ShareFactory* factory, StoreAccess* store);

    static void ReleasePreparation(PreparationFactory* factory, const std::u16string& deviceName);
};

}   // namespace printerkit
