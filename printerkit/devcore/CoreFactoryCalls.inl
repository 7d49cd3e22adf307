// The bodies of CoreFactoryCalls (CoreFactoryCalls.h), for the one source of a service that sees its
// core's classes whole and instantiates them:
//   template struct printerkit::CoreFactoryCalls<::CShareInfoFactory, ...>;
#pragma once

#include "printerkit/devcore/CoreFactoryCalls.h"

#include <new>

namespace printerkit {

template <class SF, class SA, class QA, class PF> SF* CoreFactoryCalls<SF, SA, QA, PF>::MakeShareInfoFactory()
{
    return new (std::nothrow) SF();
}

template <class SF, class SA, class QA, class PF>
void CoreFactoryCalls<SF, SA, QA, PF>::DeleteShareInfoFactory(SF* factory)
{
    delete factory;
}

template <class SF, class SA, class QA, class PF>
PF* CoreFactoryCalls<SF, SA, QA, PF>::MakeDevicePreparationFactory()
{
    return new (std::nothrow) PF();
}

template <class SF, class SA, class QA, class PF>
void CoreFactoryCalls<SF, SA, QA, PF>::DeleteDevicePreparationFactory(PF* factory)
{
    delete factory;
}

template <class SF, class SA, class QA, class PF>
SA* CoreFactoryCalls<SF, SA, QA, PF>::CreateShare(SF* factory, const std::u16string& shareName)
{
    return factory->CreateEJPtrShareInfoPtr(shareName);
}

template <class SF, class SA, class QA, class PF>
QA* CoreFactoryCalls<SF, SA, QA, PF>::CreateStore(SF* factory, const std::u16string& shareName)
{
    return factory->CreateEJPtrStoreQueuePtr(shareName);
}

template <class SF, class SA, class QA, class PF>
void CoreFactoryCalls<SF, SA, QA, PF>::ReleaseShare(SF* factory, SA* share)
{
    factory->ReleaseEJPtrShareInfoPtr(share);
}

template <class SF, class SA, class QA, class PF>
void CoreFactoryCalls<SF, SA, QA, PF>::ReleaseStore(SF* factory, QA* store)
{
    factory->ReleaseEJPtrStoreQueuePtr(store);
}

template <class SF, class SA, class QA, class PF>
void CoreFactoryCalls<SF, SA, QA, PF>::ReleasePreparation(PF* factory, const std::u16string& deviceName)
{
    factory->ReleaseInstance(deviceName);
}

}   // namespace printerkit
