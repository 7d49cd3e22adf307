/*
 * Creates the family's parts for a control, each creator checking what its part is built on before
 * allocating. This fixes the order: property store, then command builder and state, then port
 * part, then information part. A missing prerequisite and a failed allocation both give null, so
 * the caller cannot tell them apart from the result.
 */
#include "posprinter/models/slip/y3k/CPtrY3kInstanceFactory.h"

#include "posprinter/devcore/CoreA.h"
#include "posprinter/models/slip/y3k/CPtrY3kBitmapCreator.h"
#include "posprinter/models/slip/y3k/CPtrY3kDevicePreparationParts.h"
#include "posprinter/models/slip/y3k/CPtrY3kIO.h"
#include "posprinter/models/slip/y3k/CPtrY3kInfo.h"
#include "posprinter/models/slip/y3k/CPtrY3kProperty.h"
#include "posprinter/models/slip/y3k/CPtrY3kRcmd.h"
#include "posprinter/models/slip/y3k/CPtrY3kText.h"
#include "posprinter/models/slip/common/CPtrY8kStSlipProperty.h"

#include <new>

namespace posprinter {

namespace {

// The slip printers' state generation whose slip items the family reports.
constexpr int kSlipStateGeneration = 2;

// Parts are given holders, that is pointers to the control's pointers, so both the holder and the
// part inside it must exist.
bool empty(CPtrBaseProperty** p) { return !p || !*p; }
bool empty(CPtrCommonRcmd** r) { return !r || !*r; }

}   // namespace

CPtrBaseProperty* CPtrY3kInstanceFactory::CreateProperty(CSoProperty* base)
{
    if (!base) return nullptr;
    // The flag fixed at construction picks the store.
    if (m_ank) return new (std::nothrow) CPtrY3kAnkProperty(base);
    return new (std::nothrow) CPtrY3kProperty(base);
}

CPtrCommonRcmd* CPtrY3kInstanceFactory::CreateRcmd(CPtrBaseProperty** property)
{
    if (empty(property)) return nullptr;
    return new (std::nothrow) CPtrY3kRcmd(property);
}

CPtrBitmapCreator* CPtrY3kInstanceFactory::CreateBitmapCreator(CPtrBaseProperty** property, CPtrCommonRcmd** rcmd,
                                                               CPtrOptions* options)
{
    // Options come as a plain pointer here, so one test is enough; CreateText receives a holder
    // and has to test two levels.
    if (empty(property) || empty(rcmd) || !options) return nullptr;
    return new (std::nothrow) CPtrY3kBitmapCreator(property, rcmd, options);
}

CPtrText* CPtrY3kInstanceFactory::CreateText(CPtrBaseProperty** property, CPtrCommonRcmd** rcmd,
                                             CPtrRegisteredBmpList* bitmaps, CPtrOptions** options)
{
    if (empty(property) || empty(rcmd) || !bitmaps || !options || !*options) return nullptr;
    return new (std::nothrow) CPtrY3kText(property, rcmd, bitmaps, options);
}

CPtrBaseState* CPtrY3kInstanceFactory::CreateState(CPtrBaseProperty** property, ::COposEvent* events,
                                                   CPtrStateOwner* control)
{
    // A derived factory can supply another state: the one in CPtrY3kCtl.cpp overrides this creator
    // and calls MakeY3kState instead.
    if (empty(property) || !events || !control) return nullptr;
    return devcore::MakeY8kState(property, events, control, kSlipStateGeneration);
}

CPtrIO* CPtrY3kInstanceFactory::CreateIO(CPtrBaseProperty** property, CPtrBaseState** state, CPtrCommonRcmd** rcmd,
                                         CPtrOptions* options, COposEvent* events, IEJPtrStoreAccessPtr** store)
{
    // The port part has the longest list of needs: property store, state, builder and journal
    // store must all be in their holders already, besides the options and the events.
    if (empty(property) || !state || !*state || empty(rcmd) || !options || !events || !store || !*store)
        return nullptr;
    return new (std::nothrow) CPtrY3kIO(property, state, rcmd, options, events, store);
}

CPtrCommonInfo* CPtrY3kInstanceFactory::CreateInfo(CPtrBaseProperty** property, CPtrCommonRcmd** rcmd, CPtrIO* io)
{
    // The port part is passed directly and not through a holder, so it must have been created
    // before this call.
    if (empty(property) || empty(rcmd) || !io) return nullptr;
    return new (std::nothrow) CPtrY3kInfo(property, rcmd, io);
}

CPtrDevicePreparationParts* CPtrY3kInstanceFactory::CreateDevicePreparationParts()
{
    // Nothing is handed over at construction, so there is no prerequisite to test; only a failed
    // allocation gives null.
    return new (std::nothrow) CPtrY3kDevicePreparationParts;
}

}   // namespace posprinter
