// The part factory of the second printer service: the printer control creates every part through
// it, and a model family that needs other classes for some parts supplies a factory that overrides
// only those creators (and their releasers). A holder is the address of the control's member that
// holds a part, so a part always sees the part the control holds now. Creators return null,
// creating nothing, when a required argument or what a holder holds is null, or a required name is
// empty; releasers accept null and delete through the part's virtual destructor.
#pragma once

#include "posprinter2/devcore/CoreB.h"
#include "printerkit/assembly/CommonPartCreators.h"
#include "posprinter2/output/CPtrAsync.h"
#include "posprinter2/output/CPtrCommonInfo.h"
#include "posprinter2/output/CPtrCommonProperty.h"
#include "posprinter2/output/CPtrCommonRcmd.h"
#include "posprinter2/output/CPtrIO.h"
#include "posprinter2/output/CPtrMltIFThread.h"
#include "posprinter2/output/CPtrOptions.h"
#include "posprinter2/output/CPtrRotate.h"
#include "posprinter2/output/CPtrServicePreparationParts.h"
#include "posprinter2/output/CPtrTransaction.h"
#include "printerkit/factories/CPtrBitmapCreator.h"
#include "printerkit/parts/CPtrDevicePreparationParts.h"
#include "printerkit/parts/CPtrGradationGrayscale.h"
#include "printerkit/factories/CPtrNVInfo.h"
#include "printerkit/text/CPtrPageMode.h"
#include "printerkit/factories/CPtrRegisteredBmpList.h"
#include "printerkit/text/CPtrText.h"

#include <string>

namespace posprinter2 {

using printerkit::CPtrBaseProperty;
using printerkit::CPtrBaseState;
using printerkit::CPtrBitmapCreator;
using printerkit::CPtrDevicePreparationParts;
using printerkit::CPtrGradationGrayscale;
using printerkit::CPtrNVInfo;
using printerkit::CPtrPageMode;
using printerkit::CPtrRegisteredBmpList;
using printerkit::CPtrStateOwner;
using printerkit::CPtrStatistics;
using printerkit::CPtrText;
using KitEvents = printerkit::COposEvent;
using KitSoProperty = printerkit::CSoProperty;
using KitShareHolder = printerkit::IEJPtrShareAccessPtr;
using KitStoreHolder = printerkit::IEJPtrStoreAccessPtr;

// The interface between the control and its part classes: each creator has a releaser for the same
// type. Parameter forms matter: a double pointer is a holder that can follow a replaced part,
// while a single pointer hands over the part of that moment. The arguments also set an order of
// creation, since a creator that needs another part's holder can succeed only once that part
// exists; for example property, then commands, options and bitmap list, then text, then page mode.
class CPtrBaseInstanceFactory {
public:
    // Virtual, so that a model family's factory can be deleted through this base.
    virtual ~CPtrBaseInstanceFactory();

    // Starts the chain: it takes the kit's property object as a plain pointer, and the holder of
    // its result is an argument of many creators below.
    virtual CPtrBaseProperty* CreateProperty(KitSoProperty* base) = 0;
    virtual CShareInfoFactory* CreateShareInfoFactory() = 0;
    // Needs the property alone, so it can follow directly; the text and page mode creators refuse
    // to work until its holder is filled.
    virtual printerkit::CPtrCommonRcmd* CreateRcmd(CPtrBaseProperty** property) = 0;
    // The result travels in two forms: CreateText takes its holder, while the bitmap, NV, port and
    // process id creators take the plain pointer. After the options part is replaced, only a
    // holder leads to the new one.
    virtual printerkit::CPtrOptions* CreateOptions(const std::u16string& deviceKey, CPtrBaseProperty** property) = 0;
    // The events object here is the global COposEvent, not the kit's class of the same name that
    // CreateIO and the async creators take as KitEvents; the leading colons keep the two apart.
    virtual CPtrBaseState* CreateState(CPtrBaseProperty** property, ::COposEvent* events,
                                       CPtrStateOwner* control) = 0;
    virtual CPtrBitmapCreator* CreateBitmapCreator(CPtrBaseProperty** property, printerkit::CPtrCommonRcmd** rcmd,
                                                   printerkit::CPtrOptions* options) = 0;
    virtual CPtrNVInfo* CreateNVInfo(const std::u16string& deviceKey, CPtrBaseProperty** property,
                                     printerkit::CPtrCommonRcmd** rcmd, printerkit::CPtrOptions* options) = 0;
    // Depends on no other part, so it can be made at any point before CreateText, which refuses a
    // null list.
    virtual CPtrRegisteredBmpList* CreateRegisteredBmpList() = 0;
    // The bitmap list is a plain pointer among holders: a list made later does not reach an
    // existing text part through this argument.
    virtual CPtrText* CreateText(CPtrBaseProperty** property, printerkit::CPtrCommonRcmd** rcmd,
                                 CPtrRegisteredBmpList* bitmaps, printerkit::CPtrOptions** options) = 0;
    // The manager argument is the holder of a process id manager itself, not of the factory that
    // CreateProcessIDManagerFactory returns.
    virtual printerkit::CPtrIO* CreateIO(CPtrBaseProperty** property, CPtrBaseState** state,
                                         printerkit::CPtrCommonRcmd** rcmd, printerkit::CPtrOptions* options,
                                         KitEvents* events, KitStoreHolder** store,
                                         ::CDeviceProcessIDManager** manager) = 0;
    // Takes the port part as a plain pointer, unlike the async and worker creators, so the caller
    // must already have the port part in hand.
    virtual printerkit::CPtrCommonInfo* CreateInfo(CPtrBaseProperty** property, printerkit::CPtrCommonRcmd** rcmd,
                                                   printerkit::CPtrIO* io) = 0;
    virtual CPtrRotate* CreateRotate(LONG station, CPtrBaseProperty** property, printerkit::CPtrCommonRcmd** rcmd,
                                     CPtrText** text) = 0;
    virtual printerkit::CPtrTransaction* CreateTransaction(LONG station, CPtrBaseProperty** property,
                                                           printerkit::CPtrCommonRcmd** rcmd) = 0;
    // State comes before share here and after it in CreateAsync; the differing types let the
    // compiler catch a swap.
    virtual printerkit::CPtrAsyncProcessID* CreateAsyncProcessID(CPtrBaseProperty** property,
                                                                 printerkit::CPtrIO** io, KitEvents* events,
                                                                 printerkit::CPtrOptions* options,
                                                                 CPtrBaseState** state, KitShareHolder** share) = 0;
    virtual printerkit::CPtrAsync* CreateAsync(CPtrBaseProperty** property, printerkit::CPtrIO** io,
                                               KitEvents* events, KitShareHolder** share,
                                               CPtrBaseState** state) = 0;
    virtual CPtrStatistics* CreateStatistics(const std::u16string& deviceKey) = 0;
    // The common class makes nothing here until the text holder is filled, so the text part has to
    // be created first.
    virtual CPtrPageMode* CreatePageMode(LONG station, CPtrBaseProperty** property, printerkit::CPtrCommonRcmd** rcmd,
                                         CPtrText** text) = 0;
    virtual CDevicePreparationFactory* CreateDevicePreparationFactory() = 0;
    virtual CPtrDevicePreparationParts* CreateDevicePreparationParts() = 0;
    virtual CPtrGradationGrayscale* CreateGradationGrayscale(CPtrBaseProperty** property) = 0;
    virtual CDeviceProcessIDManagerFactory* CreateProcessIDManagerFactory() = 0;
    // Receives a holder, yet the common class passes on the part found in it, so a worker made
    // earlier does not follow a replaced port part.
    virtual CPtrMltIFThread* CreateMltIFThread(printerkit::CPtrIO** io) = 0;

    // Releasers get the pointer by value and cannot clear the control's member. The caller has to
    // null that member itself, or parts that were given its address would find a deleted part
    // there.
    virtual void ReleaseProperty(CPtrBaseProperty* p) = 0;
    virtual void ReleaseShareInfoFactory(CShareInfoFactory* p) = 0;
    virtual void ReleaseRcmd(printerkit::CPtrCommonRcmd* p) = 0;
    virtual void ReleaseOptions(printerkit::CPtrOptions* p) = 0;
    virtual void ReleaseState(CPtrBaseState* p) = 0;
    virtual void ReleaseBitmapCreator(CPtrBitmapCreator* p) = 0;
    virtual void ReleaseNVInfo(CPtrNVInfo* p) = 0;
    virtual void ReleaseRegisteredBmpList(CPtrRegisteredBmpList* p) = 0;
    virtual void ReleaseText(CPtrText* p) = 0;
    // Release the worker before the port part it was given, or it is left with a pointer to a
    // deleted object.
    virtual void ReleaseIO(printerkit::CPtrIO* p) = 0;
    virtual void ReleaseInfo(printerkit::CPtrCommonInfo* p) = 0;
    virtual void ReleaseRotate(CPtrRotate* p) = 0;
    virtual void ReleaseTransaction(printerkit::CPtrTransaction* p) = 0;
    virtual void ReleaseAsyncProcessID(printerkit::CPtrAsyncProcessID* p) = 0;
    virtual void ReleaseAsync(printerkit::CPtrAsync* p) = 0;
    virtual void ReleaseStatistics(CPtrStatistics* p) = 0;
    virtual void ReleasePageMode(CPtrPageMode* p) = 0;
    virtual void ReleaseDevicePreparationFactory(CDevicePreparationFactory* p) = 0;
    virtual void ReleaseDevicePreparationParts(CPtrDevicePreparationParts* p) = 0;
    virtual void ReleaseGradationGrayscale(CPtrGradationGrayscale* p) = 0;
    // Kept apart from a plain delete because the common class returns this factory to the device
    // core that made it.
    virtual void ReleaseProcessIDManagerFactory(CDeviceProcessIDManagerFactory* p) = 0;
    virtual void ReleaseMltIFThread(CPtrMltIFThread* p) = 0;
};

// This service's classes of the parts the kit's shared creators make.
struct CommonParts : printerkit::KitCommonParts {
    using Property = CPtrCommonProperty;
    using Rcmd = CPtrCommonRcmd;
    using Options = CPtrOptions;
    using Info = CPtrCommonInfo;
    using Transaction = CPtrTransaction;
    using AsyncProcessID = CPtrAsyncProcessID;
    using Async = CPtrAsync;
    using PreparationParts = CPtrServicePreparationParts;
    using Rotate = CPtrRotate;
};

// The common classes of this service: the kit's shared creators over this service's parts and over
// device core B's binder (the parts the core makes), and those this service makes its own way.
class CPtrCommonInstanceFactory
    : public printerkit::CorePartCreators<CPtrBaseInstanceFactory, CommonParts, devcore::FactoryCalls,
                                          &devcore::MakeState, &devcore::MakeStatistics> {
public:
    // The overrides from here on must match the base signatures exactly; a changed parameter has
    // to be changed in the interface, here and in the definition together.
    CPtrBitmapCreator* CreateBitmapCreator(CPtrBaseProperty** property, printerkit::CPtrCommonRcmd** rcmd,
                                           printerkit::CPtrOptions* options) override;
    CPtrNVInfo* CreateNVInfo(const std::u16string& deviceKey, CPtrBaseProperty** property,
                             printerkit::CPtrCommonRcmd** rcmd, printerkit::CPtrOptions* options) override;
    CPtrRegisteredBmpList* CreateRegisteredBmpList() override;
    // Requires all four arguments, including the options inside their holder, before it allocates.
    CPtrText* CreateText(CPtrBaseProperty** property, printerkit::CPtrCommonRcmd** rcmd, CPtrRegisteredBmpList* bitmaps,
                         printerkit::CPtrOptions** options) override;
    printerkit::CPtrIO* CreateIO(CPtrBaseProperty** property, CPtrBaseState** state, printerkit::CPtrCommonRcmd** rcmd,
                                 printerkit::CPtrOptions* options, KitEvents* events, KitStoreHolder** store,
                                 ::CDeviceProcessIDManager** manager) override;
    // Property, commands and text are required; the page mode ids are added by the definition and
    // are not a parameter.
    CPtrPageMode* CreatePageMode(LONG station, CPtrBaseProperty** property, printerkit::CPtrCommonRcmd** rcmd,
                                 CPtrText** text) override;
    CDeviceProcessIDManagerFactory* CreateProcessIDManagerFactory() override;
    CPtrMltIFThread* CreateMltIFThread(printerkit::CPtrIO** io) override;

    // Only two releasers are overridden here, so releasing the text, port, page mode and bitmap
    // parts is left to the base class.
    void ReleaseProcessIDManagerFactory(CDeviceProcessIDManagerFactory* p) override;
    void ReleaseMltIFThread(CPtrMltIFThread* p) override;
};

}   // namespace posprinter2
