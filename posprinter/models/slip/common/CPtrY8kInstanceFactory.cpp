/*
 * Picks the concrete part classes for one slip printer from its generation and its multilingual
 * flag, both read from m_parts. The methods depend on each other through holders, pointers to the
 * caller's part pointers: a property must exist before commands can be made, and both before text
 * or the port part. Where the slip family needs nothing of its own, by station or by generation,
 * the call goes to the common factory. A null result means a missing argument or, as the
 * allocations here do not throw, no memory.
 */
#include "posprinter/models/slip/common/CPtrY8kInstanceFactory.h"

#include "posprinter/devcore/CoreA.h"

#include "posprinter/models/slip/common/CPtrY8kIO.h"
#include "posprinter/models/slip/common/CPtrY8kSideParts.h"
#include "posprinter/models/slip/common/CPtrY8kTextParts.h"
#include "posprinter/models/slip/common/CPtrY8k2Info.h"
#include "posprinter/models/slip/common/CPtrY8kDevicePreparationParts.h"
#include "posprinter/models/slip/common/CPtrY8kProperty.h"
#include "posprinter/models/slip/common/CPtrY8kRcmd.h"
#include "posprinter/models/slip/common/CPtrY8kStSlipProperty.h"

#include <new>

namespace posprinter {

namespace {

constexpr LONG kSlip = 1;

// Checks both levels, the holder and the object in it. The parts are given the holder itself, so a
// filled one is required at creation.
bool empty(CPtrBaseProperty** p) { return !p || !*p; }
bool empty(CPtrCommonRcmd** r) { return !r || !*r; }

}   // namespace

CPtrBaseProperty* CPtrY8kInstanceFactory::CreateProperty(CSoProperty* base)
{
    if (!base) return nullptr;
    const bool m = m_parts.multilingual;
    switch (m_parts.generation) {
    case 3:
        // The cast gives both arms of the conditional one common pointer type. The object is
        // handed out as a raw pointer and the factory keeps no reference to it.
        return m ? static_cast<CPtrBaseProperty*>(new (std::nothrow) CPtrY8k3MltProperty(base))
                 : new (std::nothrow) CPtrY8k3Property(base);
    case 2:
        return m ? static_cast<CPtrBaseProperty*>(new (std::nothrow) CPtrY8k2MltProperty(base))
                 : new (std::nothrow) CPtrY8k2Property(base);
    // Any generation number other than 2 and 3 ends here, so 0 or 1 both give the first
    // generation's class.
    default:
        return m ? static_cast<CPtrBaseProperty*>(new (std::nothrow) CPtrY8kMltProperty(base))
                 : new (std::nothrow) CPtrY8kProperty(base);
    }
}

CPtrCommonRcmd* CPtrY8kInstanceFactory::CreateRcmd(CPtrBaseProperty** property)
{
    if (empty(property)) return nullptr;
    switch (m_parts.generation) {
    case 3: return new (std::nothrow) CPtrY8k3Rcmd(property);
    case 2: return new (std::nothrow) CPtrY8k2Rcmd(property);
    default: return new (std::nothrow) CPtrY8kRcmd(property);
    }
}

CPtrBitmapCreator* CPtrY8kInstanceFactory::CreateBitmapCreator(CPtrBaseProperty** property, CPtrCommonRcmd** rcmd,
                                                               CPtrOptions* options)
{
    // The first generation leaves before the argument checks, so its arguments are judged by the
    // common factory alone.
    if (!later()) return CPtrCommonInstanceFactory::CreateBitmapCreator(property, rcmd, options);
    if (empty(property) || empty(rcmd) || !options) return nullptr;
    return new (std::nothrow) CPtrY8k2BitmapCreator(property, rcmd, options);
}

CPtrText* CPtrY8kInstanceFactory::CreateText(CPtrBaseProperty** property, CPtrCommonRcmd** rcmd,
                                             CPtrRegisteredBmpList* bitmaps, CPtrOptions** options)
{
    // Options come as a holder here and are checked on both levels, unlike the bitmap creator's,
    // which are passed directly. One text class serves all generations.
    if (empty(property) || empty(rcmd) || !bitmaps || !options || !*options) return nullptr;
    return new (std::nothrow) CPtrY8kText(property, rcmd, bitmaps, options);
}

CPtrBaseState* CPtrY8kInstanceFactory::CreateState(CPtrBaseProperty** property, ::COposEvent* events,
                                                   CPtrStateOwner* control)
{
    if (empty(property) || !events || !control) return nullptr;
    // The generation is passed along instead of choosing a class here, so the state's variants are
    // told apart in the device core's function.
    return devcore::MakeY8kState(property, events, control, m_parts.generation);
}

CPtrIO* CPtrY8kInstanceFactory::CreateIO(CPtrBaseProperty** property, CPtrBaseState** state, CPtrCommonRcmd** rcmd,
                                         CPtrOptions* options, COposEvent* events, IEJPtrStoreAccessPtr** store)
{
    // State, commands and store must already be in their holders, so the port part can only be
    // made after them.
    if (empty(property) || !state || !*state || empty(rcmd) || !options || !events || !store || !*store)
        return nullptr;
    // Only generation 3 gets the port part that answers the printer's 'N' request; generation 2
    // shares the first one's.
    if (m_parts.generation == 3) return new (std::nothrow) CPtrY8k3IO(property, state, rcmd, options, events, store);
    return new (std::nothrow) CPtrY8kIO(property, state, rcmd, options, events, store);
}

CPtrCommonInfo* CPtrY8kInstanceFactory::CreateInfo(CPtrBaseProperty** property, CPtrCommonRcmd** rcmd, CPtrIO* io)
{
    if (!later()) return CPtrCommonInstanceFactory::CreateInfo(property, rcmd, io);
    // The port part is passed directly, not through a holder, so it has to exist before the
    // information part.
    if (empty(property) || empty(rcmd) || !io) return nullptr;
    return new (std::nothrow) CPtrY8k2Info(property, rcmd, io);
}

CPtrRotate* CPtrY8kInstanceFactory::CreateRotate(LONG station, CPtrBaseProperty** property, CPtrCommonRcmd** rcmd,
                                                 CPtrText** text)
{
    // Stations other than 1 take the common rotation whatever the generation; on the slip, later()
    // decides between the two classes.
    if (station != kSlip) return CPtrCommonInstanceFactory::CreateRotate(station, property, rcmd, text);
    if (empty(property) || empty(rcmd) || !text || !*text) return nullptr;
    if (later()) return new (std::nothrow) CPtrY8k2Rotate(station, property, rcmd, text);
    return new (std::nothrow) CPtrY8kRotate(station, property, rcmd, text);
}

CPtrTransaction* CPtrY8kInstanceFactory::CreateTransaction(LONG station, CPtrBaseProperty** property,
                                                           CPtrCommonRcmd** rcmd)
{
    if (station != kSlip) return CPtrCommonInstanceFactory::CreateTransaction(station, property, rcmd);
    if (empty(property) || empty(rcmd)) return nullptr;
    // The slip's transaction does not depend on the generation, unlike its rotation and page mode.
    return new (std::nothrow) CPtrY8kTransaction(station, property, rcmd);
}

CPtrPageMode* CPtrY8kInstanceFactory::CreatePageMode(LONG station, CPtrBaseProperty** property,
                                                     CPtrCommonRcmd** rcmd, CPtrText** text)
{
    // Both conditions are needed for the family's own page mode: a first-generation slip still
    // gets the common one.
    if (station != kSlip || !later()) return CPtrCommonInstanceFactory::CreatePageMode(station, property, rcmd, text);
    if (empty(property) || empty(rcmd) || !text || !*text) return nullptr;
    return new (std::nothrow) CPtrY8k2PageMode(station, property, rcmd, text);
}

CPtrDevicePreparationParts* CPtrY8kInstanceFactory::CreateDevicePreparationParts()
{
    // With no arguments to check, null can only mean a failed allocation. The class for 3 derives
    // from the one for 2 and answers true to ThirdGeneration.
    switch (m_parts.generation) {
    case 3: return new (std::nothrow) CPtrY8k3DevicePreparationParts;
    case 2: return new (std::nothrow) CPtrY8k2DevicePreparationParts;
    default: return new (std::nothrow) CPtrY8kDevicePreparationParts;
    }
}

}   // namespace posprinter
