// The part factory: the printer control creates every part through it, and a model family that
// needs other classes for some parts supplies a factory that overrides only those creators (and
// their releasers). A holder is the address of the control's member that holds a part, so a part
// always sees the part the control holds now. Creators return null, creating nothing, when a
// required argument or what a holder holds is null, or a required name is empty; releasers accept
// null.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/devcore/CPtrBaseState.h"
#include "printerkit/devcore/CPtrBaseProperty.h"
#include "posprinter/devcore/CoreA.h"
#include "printerkit/assembly/CommonPartCreators.h"
#include "printerkit/parts/CPtrOptions.h"
#include "printerkit/parts/CPtrAsync.h"
#include "printerkit/parts/CPtrAsyncProcessID.h"
#include "printerkit/factories/CPtrBitmapCreator.h"
#include "printerkit/parts/CPtrCommonInfo.h"
#include "printerkit/parts/CPtrCommonProperty.h"
#include "printerkit/parts/CPtrCommonRcmd.h"
#include "printerkit/parts/CPtrDevicePreparationParts.h"
#include "printerkit/parts/CPtrGradationGrayscale.h"
#include "printerkit/parts/CPtrIO.h"
#include "printerkit/factories/CPtrNVInfo.h"
#include "printerkit/text/CPtrPageMode.h"
#include "printerkit/factories/CPtrRegisteredBmpList.h"
#include "printerkit/text/CPtrRotate.h"
#include "printerkit/text/CPtrText.h"
#include "printerkit/parts/CPtrTransaction.h"

#include <string>

namespace posprinter {

class CPtrBaseInstanceFactory {
public:
    virtual ~CPtrBaseInstanceFactory();

    virtual CPtrBaseProperty* CreateProperty(CSoProperty* base) = 0;
    virtual CShareInfoFactory* CreateShareInfoFactory() = 0;
    virtual CPtrCommonRcmd* CreateRcmd(CPtrBaseProperty** property) = 0;
    virtual CPtrOptions* CreateOptions(const std::u16string& deviceKey, CPtrBaseProperty** property) = 0;
    virtual CPtrBaseState* CreateState(CPtrBaseProperty** property, ::COposEvent* events,
                                       CPtrStateOwner* control) = 0;
    virtual CPtrBitmapCreator* CreateBitmapCreator(CPtrBaseProperty** property, CPtrCommonRcmd** rcmd,
                                                   CPtrOptions* options) = 0;
    virtual CPtrNVInfo* CreateNVInfo(const std::u16string& deviceKey, CPtrBaseProperty** property,
                                     CPtrCommonRcmd** rcmd, CPtrOptions* options) = 0;
    virtual CPtrRegisteredBmpList* CreateRegisteredBmpList() = 0;
    virtual CPtrText* CreateText(CPtrBaseProperty** property, CPtrCommonRcmd** rcmd,
                                 CPtrRegisteredBmpList* bitmaps, CPtrOptions** options) = 0;
    virtual CPtrIO* CreateIO(CPtrBaseProperty** property, CPtrBaseState** state, CPtrCommonRcmd** rcmd,
                             CPtrOptions* options, COposEvent* events, IEJPtrStoreAccessPtr** store) = 0;
    virtual CPtrCommonInfo* CreateInfo(CPtrBaseProperty** property, CPtrCommonRcmd** rcmd, CPtrIO* io) = 0;
    virtual CPtrRotate* CreateRotate(LONG station, CPtrBaseProperty** property, CPtrCommonRcmd** rcmd,
                                     CPtrText** text) = 0;
    virtual CPtrTransaction* CreateTransaction(LONG station, CPtrBaseProperty** property,
                                               CPtrCommonRcmd** rcmd) = 0;
    virtual CPtrAsyncProcessID* CreateAsyncProcessID(CPtrBaseProperty** property, CPtrIO** io,
                                                     COposEvent* events, CPtrOptions* options,
                                                     CPtrBaseState** state, IEJPtrShareAccessPtr** share) = 0;
    virtual CPtrAsync* CreateAsync(CPtrBaseProperty** property, CPtrIO** io, COposEvent* events,
                                   IEJPtrShareAccessPtr** share, CPtrBaseState** state) = 0;
    virtual CPtrStatistics* CreateStatistics(const std::u16string& deviceKey) = 0;
    virtual CPtrPageMode* CreatePageMode(LONG station, CPtrBaseProperty** property, CPtrCommonRcmd** rcmd,
                                         CPtrText** text) = 0;
    virtual CDevicePreparationFactory* CreateDevicePreparationFactory() = 0;
    virtual CPtrDevicePreparationParts* CreateDevicePreparationParts() = 0;
    virtual CPtrGradationGrayscale* CreateGradationGrayscale(CPtrBaseProperty** property) = 0;

    virtual void ReleaseProperty(CPtrBaseProperty* p) = 0;
    virtual void ReleaseShareInfoFactory(CShareInfoFactory* p) = 0;
    virtual void ReleaseRcmd(CPtrCommonRcmd* p) = 0;
    virtual void ReleaseOptions(CPtrOptions* p) = 0;
    virtual void ReleaseState(CPtrBaseState* p) = 0;
    virtual void ReleaseBitmapCreator(CPtrBitmapCreator* p) = 0;
    virtual void ReleaseNVInfo(CPtrNVInfo* p) = 0;
    virtual void ReleaseRegisteredBmpList(CPtrRegisteredBmpList* p) = 0;
    virtual void ReleaseText(CPtrText* p) = 0;
    virtual void ReleaseIO(CPtrIO* p) = 0;
    virtual void ReleaseInfo(CPtrCommonInfo* p) = 0;
    virtual void ReleaseRotate(CPtrRotate* p) = 0;
    virtual void ReleaseTransaction(CPtrTransaction* p) = 0;
    virtual void ReleaseAsyncProcessID(CPtrAsyncProcessID* p) = 0;
    virtual void ReleaseAsync(CPtrAsync* p) = 0;
    virtual void ReleaseStatistics(CPtrStatistics* p) = 0;
    virtual void ReleasePageMode(CPtrPageMode* p) = 0;
    virtual void ReleaseDevicePreparationFactory(CDevicePreparationFactory* p) = 0;
    virtual void ReleaseDevicePreparationParts(CPtrDevicePreparationParts* p) = 0;
    virtual void ReleaseGradationGrayscale(CPtrGradationGrayscale* p) = 0;
};

// The common classes: the kit's shared creators over the kit's own parts and over device core A's
// binder (the parts the core makes).
class CPtrCommonInstanceFactory
    : public printerkit::CorePartCreators<CPtrBaseInstanceFactory, printerkit::KitCommonParts, devcore::FactoryCalls,
                                          &devcore::MakeState, &devcore::MakeStatistics> {
public:
    CPtrBitmapCreator* CreateBitmapCreator(CPtrBaseProperty** property, CPtrCommonRcmd** rcmd,
                                           CPtrOptions* options) override;
    CPtrNVInfo* CreateNVInfo(const std::u16string& deviceKey, CPtrBaseProperty** property,
                             CPtrCommonRcmd** rcmd, CPtrOptions* options) override;
    CPtrRegisteredBmpList* CreateRegisteredBmpList() override;
    CPtrText* CreateText(CPtrBaseProperty** property, CPtrCommonRcmd** rcmd, CPtrRegisteredBmpList* bitmaps,
                         CPtrOptions** options) override;
    CPtrIO* CreateIO(CPtrBaseProperty** property, CPtrBaseState** state, CPtrCommonRcmd** rcmd,
                     CPtrOptions* options, COposEvent* events, IEJPtrStoreAccessPtr** store) override;
    CPtrPageMode* CreatePageMode(LONG station, CPtrBaseProperty** property, CPtrCommonRcmd** rcmd,
                                 CPtrText** text) override;
};

}   // namespace posprinter
