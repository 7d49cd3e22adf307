// The creators and releasers a service's common part factory shares with the other services':
// each makes its part from the service's class for it (Parts names them) through MakePart, so
// nothing is made when an argument is missing, and each releaser deletes through the part's
// virtual destructor (null accepted).
//
//   struct CommonParts : printerkit::KitCommonParts { using Rcmd = CPtrCommonRcmd; ... };
//   class CPtrCommonInstanceFactory
//       : public printerkit::CommonPartCreators<CPtrBaseInstanceFactory, CommonParts> { ... };
//
// Base is the service's abstract part factory; the creators of the parts whose arguments differ
// between services stay the service's own. CorePartCreators adds those of the parts the device
// core makes, through the service's binder:
//
//   class CPtrCommonInstanceFactory
//       : public printerkit::CorePartCreators<CPtrBaseInstanceFactory, CommonParts, devcore::FactoryCalls,
//                                             &devcore::MakeState, &devcore::MakeStatistics> { ... };
#pragma once

#include "printerkit/devcore/CPtrBaseProperty.h"
#include "printerkit/devcore/CPtrBaseState.h"
#include "printerkit/devcore/CoreFactoryCalls.h"
#include "printerkit/devcore/JournalShare.h"
#include "printerkit/devcore/ServiceFaces.h"
#include "printerkit/factories/CPtrBitmapCreator.h"
#include "printerkit/factories/CPtrNVInfo.h"
#include "printerkit/factories/CPtrRegisteredBmpList.h"
#include "printerkit/parts/CPtrAsync.h"
#include "printerkit/parts/CPtrAsyncProcessID.h"
#include "printerkit/parts/CPtrCommonInfo.h"
#include "printerkit/parts/CPtrCommonProperty.h"
#include "printerkit/parts/CPtrCommonRcmd.h"
#include "printerkit/parts/CPtrDevicePreparationParts.h"
#include "printerkit/parts/CPtrGradationGrayscale.h"
#include "printerkit/parts/CPtrIO.h"
#include "printerkit/parts/CPtrOptions.h"
#include "printerkit/parts/CPtrTransaction.h"
#include "printerkit/parts/PartCreators.h"
#include "printerkit/text/CPtrPageMode.h"
#include "printerkit/text/CPtrRotate.h"
#include "printerkit/text/CPtrText.h"

#include <string>

namespace printerkit {

// The kit's own classes of the shared parts; a service names its own where it has one.
struct KitCommonParts {
    using Property = CPtrCommonProperty;
    using Rcmd = CPtrCommonRcmd;
    using Options = CPtrOptions;
    using Info = CPtrCommonInfo;
    using Transaction = CPtrTransaction;
    using AsyncProcessID = CPtrAsyncProcessID;
    using Async = CPtrAsync;
    using PreparationParts = CPtrDevicePreparationParts;
    using GradationGrayscale = CPtrGradationGrayscale;
    using Rotate = CPtrRotate;
};

template <class Base, class Parts> class CommonPartCreators : public Base {
public:
    CPtrBaseProperty* CreateProperty(CSoProperty* base) override
    {
        return MakePart<typename Parts::Property>(base);
    }
    CPtrCommonRcmd* CreateRcmd(CPtrBaseProperty** property) override
    {
        return MakePart<typename Parts::Rcmd>(property);
    }
    CPtrOptions* CreateOptions(const std::u16string& deviceKey, CPtrBaseProperty** property) override
    {
        return MakePart<typename Parts::Options>(deviceKey, property);
    }
    CPtrCommonInfo* CreateInfo(CPtrBaseProperty** property, CPtrCommonRcmd** rcmd, CPtrIO* io) override
    {
        return MakePart<typename Parts::Info>(property, rcmd, io);
    }
    // The station index is passed on unchecked.
    CPtrTransaction* CreateTransaction(LONG station, CPtrBaseProperty** property, CPtrCommonRcmd** rcmd) override
    {
        return MakePart<typename Parts::Transaction>(station, property, rcmd);
    }
    CPtrAsyncProcessID* CreateAsyncProcessID(CPtrBaseProperty** property, CPtrIO** io, COposEvent* events,
                                             CPtrOptions* options, CPtrBaseState** state,
                                             IEJPtrShareAccessPtr** share) override
    {
        return MakePart<typename Parts::AsyncProcessID>(property, io, events, options, state, share);
    }
    CPtrAsync* CreateAsync(CPtrBaseProperty** property, CPtrIO** io, COposEvent* events,
                           IEJPtrShareAccessPtr** share, CPtrBaseState** state) override
    {
        return MakePart<typename Parts::Async>(property, io, events, share, state);
    }
    CPtrDevicePreparationParts* CreateDevicePreparationParts() override
    {
        return MakePart<typename Parts::PreparationParts>();
    }
    CPtrGradationGrayscale* CreateGradationGrayscale(CPtrBaseProperty** property) override
    {
        return MakePart<typename Parts::GradationGrayscale>(property);
    }
    // The station index is passed on unchecked.
    typename Parts::Rotate* CreateRotate(LONG station, CPtrBaseProperty** property, CPtrCommonRcmd** rcmd,
                                         CPtrText** text) override
    {
        return MakePart<typename Parts::Rotate>(station, property, rcmd, text);
    }

    void ReleaseProperty(CPtrBaseProperty* p) override { delete p; }
    void ReleaseRcmd(CPtrCommonRcmd* p) override { delete p; }
    void ReleaseOptions(CPtrOptions* p) override { delete p; }
    void ReleaseState(CPtrBaseState* p) override { delete p; }
    void ReleaseBitmapCreator(CPtrBitmapCreator* p) override { delete p; }
    void ReleaseNVInfo(CPtrNVInfo* p) override { delete p; }
    void ReleaseRegisteredBmpList(CPtrRegisteredBmpList* p) override { delete p; }
    void ReleaseText(CPtrText* p) override { delete p; }
    void ReleaseIO(CPtrIO* p) override { delete p; }
    void ReleaseInfo(CPtrCommonInfo* p) override { delete p; }
    void ReleaseTransaction(CPtrTransaction* p) override { delete p; }
    void ReleaseAsyncProcessID(CPtrAsyncProcessID* p) override { delete p; }
    void ReleaseAsync(CPtrAsync* p) override { delete p; }
    void ReleaseStatistics(CPtrStatistics* p) override { delete p; }
    void ReleasePageMode(CPtrPageMode* p) override { delete p; }
    void ReleaseDevicePreparationParts(CPtrDevicePreparationParts* p) override { delete p; }
    void ReleaseGradationGrayscale(CPtrGradationGrayscale* p) override { delete p; }
    void ReleaseRotate(typename Parts::Rotate* p) override { delete p; }
};

// The core's event queue a binder's state maker takes.
template <class Maker> struct StateMakerEvents;
template <class Events> struct StateMakerEvents<CPtrBaseState* (*)(CPtrBaseProperty**, Events*, CPtrStateOwner*)> {
    using type = Events;
};

// The parts the device core makes: its share and preparation factories through Calls (the
// binder's CoreFactoryCalls instance), the printer state through makeState and the statistics of a
// device through makeStatistics (the binder's makers, none called without their arguments).
template <class Base, class Parts, class Calls, auto makeState, auto makeStatistics>
class CorePartCreators : public CommonPartCreators<Base, Parts> {
public:
    using CoreEvents = typename StateMakerEvents<decltype(makeState)>::type;
    using ShareInfoFactory = typename Calls::ShareInfoFactory;
    using DevicePreparationFactory = typename Calls::DevicePreparationFactory;

    ShareInfoFactory* CreateShareInfoFactory() override { return Calls::MakeShareInfoFactory(); }
    CPtrBaseState* CreateState(CPtrBaseProperty** property, CoreEvents* events, CPtrStateOwner* control) override
    {
        return PartArgumentsGiven(property, events, control) ? makeState(property, events, control) : nullptr;
    }
    CPtrStatistics* CreateStatistics(const std::u16string& deviceKey) override
    {
        return PartArgumentsGiven(deviceKey) ? makeStatistics(deviceKey) : nullptr;
    }
    DevicePreparationFactory* CreateDevicePreparationFactory() override
    {
        return Calls::MakeDevicePreparationFactory();
    }

    void ReleaseShareInfoFactory(ShareInfoFactory* p) override { Calls::DeleteShareInfoFactory(p); }
    void ReleaseDevicePreparationFactory(DevicePreparationFactory* p) override
    {
        Calls::DeleteDevicePreparationFactory(p);
    }
};

}   // namespace printerkit
