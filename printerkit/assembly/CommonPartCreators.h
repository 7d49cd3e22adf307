// The creators and releasers a service's common part factory shares with the other services':
// each makes its part from the service's class for it (Parts names them) through MakePart, so
// nothing is made when an argument is missing, and each releaser deletes through the part's
// virtual destructor (null accepted).
//
//   struct CommonParts : printerkit::KitCommonParts { using Rcmd = CPtrCommonRcmd; ... };
//   class CPtrCommonInstanceFactory
//       : public printerkit::CommonPartCreators<CPtrBaseInstanceFactory, CommonParts> { ... };
//
// Base is the service's abstract part factory; the creators of the parts that come from the
// device core or whose arguments differ between services stay the service's own.
#pragma once

#include "printerkit/devcore/CPtrBaseProperty.h"
#include "printerkit/devcore/CPtrBaseState.h"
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
};

}   // namespace printerkit
